#include <chrono>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "app/ComponentRegistration.hpp"
#include "platform/data/SceneDump.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputRecording.hpp"
#include "platform/runtime/CommandLine.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "platform/runtime/WindowedRuntime.hpp"
#include "platform/services/DataFolder.hpp"

namespace {

engine::RuntimeConfig CoreConfig(const engine::RunOptions& options,
                                 const std::optional<std::filesystem::path>& platformPrefPath) {
    engine::Log bootLog;
    engine::RuntimeConfig config;
    config.assetsDir = options.assetsDir.value_or(GAME_ASSETS_DIR);
    config.dataDir = engine::ResolveDataFolder(options.dataDir, platformPrefPath, bootLog);
    config.seed = options.seed.value_or(engine::Random::kDefaultSeed);
    config.fixedDeltaTime = options.fixedDeltaTime;
    config.offline = options.offline;
    config.adsReady = options.adsReady;
    if (options.editorWindows) {
        config.platformName = "editor-windows";
    }
    return config;
}

// --record and --replay, set up before the first scene loads. A replay is read and checked
// whole first: a broken one is refused with one line and no frame runs. False, with the
// fault on stderr, when a file cannot be used.
bool SetUpTape(const engine::RunOptions& options, engine::RuntimeCore& core,
               std::ofstream& recording) {
    engine::Input& input = *core.engine().System<engine::Input>();
    if (options.replay) {
        std::ifstream in(*options.replay, std::ios::binary);
        if (!in) {
            std::cerr << options.replay->string() << ": cannot be read\n";
            return false;
        }
        auto read = engine::ReadRecording(in);
        if (const auto* fault = std::get_if<engine::RecordingFault>(&read)) {
            std::cerr << options.replay->string() << ": line " << fault->line << ": " << fault->what
                      << "\n";
            return false;
        }
        core.tape().Replay(std::move(std::get<std::vector<engine::RecordedFrame>>(read)), input);
    }
    if (options.record) {
        recording.open(*options.record, std::ios::binary | std::ios::trunc);
        if (!recording) {
            std::cerr << options.record->string() << ": cannot be written\n";
            return false;
        }
        core.tape().RecordTo(recording);
    }
    return true;
}

int Finish(engine::Engine& engine, const engine::RunOptions& options, std::ofstream& recording) {
    if (options.dumpScene) {
        engine::WriteSceneDump(engine, *options.dumpScene);
    }
    if (options.record) {
        recording.flush();
        if (!recording) {
            std::cerr << options.record->string() << ": the recording could not be written\n";
            return 2;
        }
    }
    return engine.Failed() ? 2 : 0;
}

int RunHeadless(const engine::RunOptions& options) {
    engine::HeadlessRuntime runtime(CoreConfig(options, std::nullopt));
    std::ofstream recording;
    if (!SetUpTape(options, runtime.core(), recording) || !runtime.Start(options.scene)) {
        return 2;
    }
    // Without --frames the run goes on until the game fails or a replay ends.
    runtime.Run(options.frames.value_or(std::numeric_limits<std::int64_t>::max()));
    return Finish(runtime.engine(), options, recording);
}

int RunWindowed(const engine::RunOptions& options, std::chrono::steady_clock::time_point launched) {
    engine::WindowedConfig config;
    config.launched = launched;
    config.core = CoreConfig(options, engine::WindowedRuntime::PlatformPrefPath());
    config.windowSize = {options.windowWidth, options.windowHeight};
    config.vsync = options.vsync;
    engine::WindowedRuntime runtime(config);
    std::ofstream recording;
    if (!SetUpTape(options, runtime.core(), recording) || !runtime.Start(options.scene)) {
        return 2;
    }
    runtime.Run(options.frames);
    if (options.screenshot && !runtime.SaveScreenshot(*options.screenshot)) {
        return 2;
    }
    if (options.stats) {
        std::cout << runtime.Figures().Summary() << "\n";
    }
    return Finish(runtime.engine(), options, recording);
}

}  // namespace

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    const std::string program = argc > 0 ? argv[0] : "game";
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto parsed = engine::ParseCommandLine(args);
    if (const auto* error = std::get_if<engine::CommandLineError>(&parsed)) {
        std::cerr << program << ": " << error->message << "\n" << engine::Usage(program);
        return 2;
    }
    const auto& options = std::get<engine::RunOptions>(parsed);
    if (options.help) {
        std::cout << engine::Usage(program);
        return 0;
    }
    RegisterGameComponents();
    return options.headless ? RunHeadless(options) : RunWindowed(options, launched);
}
