#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/BotRun.hpp"
#include "app/ComponentRegistration.hpp"
#include "app/CoreConfig.hpp"
#include "app/GameCommandLine.hpp"
#include "app/RunModes.hpp"
#include "autoplay/Sweep.hpp"
#include "platform/runtime/AssetsLocation.hpp"

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    const std::string program =
        argc > 0 ? std::filesystem::path(argv[0]).filename().string() : std::string("game");
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto parsed = ParseGameCommandLine(args);
    if (const auto* fault = std::get_if<std::string>(&parsed)) {
        std::cerr << engine::UsageErrorLine(program, *fault) << "\n";
        return 2;
    }
    GameCommand command = std::get<GameCommand>(parsed);
    command.bot.program = program;
    if (command.help) {
        std::cout << GameHelp(program);
        return 0;
    }
    if (command.version) {
        std::cout << GameVersion(program);
        return 0;
    }
    const engine::RunOptions& options = command.options;
    const AutoplayRequest& bot = command.bot;
    if (options.assetsDir) {
        if (const auto refusal = engine::CheckAssetsFolder(*options.assetsDir)) {
            std::cerr << *refusal << "\n";
            return 2;
        }
    }
    RegisterGameComponents();
    if (bot.sweep) {
        if (const auto refusal = SweepStagesOutOfRange(options, bot)) {
            std::cerr << *refusal << "\n";
            return 2;
        }
        autoplay::SearchSettings search;
        search.releaseReachFrames = autoplay::kSweepReleaseReach;
        search.passMapFrames = autoplay::kSweepPassMapFrames;
        search.otherTimelines = true;
        const bool written =
            autoplay::RunSweep(*bot.sweep, BotConfig(CoreConfig(options)), search, std::cout);
        if (!written) {
            std::cerr << bot.sweep->output.string() << ": cannot be written\n";
        }
        return written ? 0 : 2;
    }
    if (bot.soakStages) {
        return RunSoak(options, bot);
    }
    if (options.headless) {
        return RunHeadless(options, bot);
    }
    if (bot.play) {
        const std::optional<std::filesystem::path> plan = PlanBotRun(options, bot);
        if (!plan) {
            return 2;
        }
        engine::RunOptions replay = options;
        replay.replay = *plan;
        return RunWindowed(replay, launched, bot, plan);
    }
    return RunWindowed(options, launched, bot);
}
