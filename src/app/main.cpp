#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "app/ComponentRegistration.hpp"
#include "platform/data/SceneDump.hpp"
#include "platform/runtime/AssetsLocation.hpp"
#include "platform/runtime/CommandLine.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "platform/runtime/WindowedRuntime.hpp"
#include "platform/services/DataFolder.hpp"

namespace {

engine::RuntimeConfig CoreConfig(const engine::RunOptions& options,
                                 const std::optional<std::filesystem::path>& platformPrefPath) {
    engine::Log bootLog;
    engine::RuntimeConfig config;
    config.assetsDir = options.assetsDir.value_or(engine::DefaultAssetsDir(GAME_ASSETS_DIR));
    config.dataDir = engine::ResolveDataFolder(options.dataDir, platformPrefPath, bootLog);
    config.seed = options.seed.value_or(engine::Random::kDefaultSeed);
    config.fixedDeltaTime = options.fixedDeltaTime;
    config.offline = options.offline;
    if (options.editorWindows) {
        config.platformName = "editor-windows";
    }
    return config;
}

int Finish(engine::Engine& engine, const engine::RunOptions& options) {
    if (options.dumpScene) {
        engine::WriteSceneDump(engine, *options.dumpScene);
    }
    return engine.Failed() ? 2 : 0;
}

int RunHeadless(const engine::RunOptions& options) {
    engine::HeadlessRuntime runtime(CoreConfig(options, std::nullopt));
    if (!runtime.Start(options.scene)) {
        return 2;
    }
    if (options.frames) {
        runtime.Run(*options.frames);
    } else {
        while (!runtime.engine().Failed()) {
            runtime.Step();
        }
    }
    return Finish(runtime.engine(), options);
}

int RunWindowed(const engine::RunOptions& options, std::chrono::steady_clock::time_point launched) {
    engine::WindowedConfig config;
    config.launched = launched;
    config.core = CoreConfig(options, engine::WindowedRuntime::PlatformPrefPath());
    config.windowSize = {options.windowWidth, options.windowHeight};
    config.vsync = options.vsync;
    engine::WindowedRuntime runtime(config);
    if (!runtime.Start(options.scene)) {
        return 2;
    }
    runtime.Run(options.frames);
    if (runtime.Failed()) {
        return 2;
    }
    if (options.screenshot && !runtime.SaveScreenshot(*options.screenshot)) {
        return 2;
    }
    if (options.stats) {
        std::cout << runtime.Figures().Summary() << "\n";
    }
    return Finish(runtime.engine(), options);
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
