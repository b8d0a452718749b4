#include <iostream>
#include <string>
#include <vector>

#include "app/ComponentRegistration.hpp"
#include "platform/data/SceneDump.hpp"
#include "platform/runtime/CommandLine.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "platform/services/DataFolder.hpp"

namespace {

int RunHeadless(const engine::RunOptions& options) {
    engine::Log bootLog;
    const auto dataDir = engine::ResolveDataFolder(options.dataDir, std::nullopt, bootLog);
    engine::RuntimeConfig config;
    config.assetsDir = options.assetsDir.value_or(GAME_ASSETS_DIR);
    config.dataDir = dataDir;
    config.seed = options.seed.value_or(engine::Random::kDefaultSeed);
    config.fixedDeltaTime = options.fixedDeltaTime;
    config.offline = options.offline;

    engine::HeadlessRuntime runtime(config);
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
    if (options.dumpScene) {
        engine::WriteSceneDump(runtime.engine(), *options.dumpScene);
    }
    return runtime.engine().Failed() ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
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
    if (!options.headless) {
        std::cerr << "The windowed runtime is not built yet; running headless.\n";
    }
    return RunHeadless(options);
}
