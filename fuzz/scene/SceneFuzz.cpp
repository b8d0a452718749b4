// A scene and one template it may copy, loaded by the headless game and run for a few frames.
// The input is the scene's text, a line "----", then the template's text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/ComponentRegistration.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"

namespace {

// The line breaks belong to the separator, so neither part keeps them: "{}\n----\n{}" splits at
// offset 2 and the template starts at offset 8.
constexpr std::string_view kSeparator = "\n----\n";

void WriteFile(const std::filesystem::path& path, std::string_view text) {
    // Truncation removes what the previous input left. The temporary stream closes at the end of
    // the statement, so the text is written out before the runtime opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

const std::filesystem::path& AssetsFolder() {
    // Runs once per process, on first use. The process id in the name keeps parallel fuzzing
    // processes from overwriting each other's scenes.
    static const std::filesystem::path folder = [] {
        const std::filesystem::path made = std::filesystem::temp_directory_path() /
                                           ("pandash-scene-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made / "scenes");
        std::filesystem::create_directories(made / "templates");
        WriteFile(made / "scenes" / "build.json", R"({"scenes": ["main"]})");
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGameComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find(kSeparator);
    const std::filesystem::path& assets = AssetsFolder();
    WriteFile(assets / "scenes" / "main.json", input.substr(0, split));
    // Without a separator the whole input is the scene, and the template is still written, as an
    // empty file, so none survives from an earlier input.
    WriteFile(assets / "templates" / "t.json",
              split == std::string_view::npos ? "" : input.substr(split + kSeparator.size()));

    engine::RuntimeConfig config;
    config.assetsDir = assets;
    config.echoLogToStderr = false;
    engine::HeadlessRuntime runtime(config);
    // A scene that is refused is a normal outcome; only inputs that start go on to run three
    // frames.
    if (runtime.Start()) {
        runtime.Run(3);
    }
    return 0;
}
