/*
 * Reads the command line and picks one way to run. Help, version and share answer at once and end;
 * otherwise a replay is loaded and its header worked into the options, the assets folder is
 * checked and the components are registered. Then the first match wins: sweep, soak, headless, and
 * last a window. A refusal on the way is printed to stderr and ends with status 2.
 */
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/BotRun.hpp"
#include "app/ComponentRegistration.hpp"
#include "app/CoreConfig.hpp"
#include "app/GameCommandLine.hpp"
#include "app/ReplaySource.hpp"
#include "app/RunModes.hpp"
#include "app/ShareCommand.hpp"
#include "autoplay/Sweep.hpp"
#include "platform/runtime/AssetsLocation.hpp"

int main(int argc, char** argv) {
    // Taken before any other work, so the launch time given to RunWindowed covers the parsing and
    // loading below.
    const auto launched = std::chrono::steady_clock::now();
    const std::string program =
        argc > 0 ? std::filesystem::path(argv[0]).filename().string() : std::string("game");
    // With argc at 0 there is no program name to skip, and the range is empty.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto parsed = ParseGameCommandLine(args);
    if (const auto* fault = std::get_if<std::string>(&parsed)) {
        std::cerr << engine::UsageErrorLine(program, *fault) << "\n";
        return 2;
    }
    // A copy, because parsed is const and a replay's header may still change the options.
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
    if (command.share) {
        return PrintRunLink(*command.share);
    }
    std::optional<engine::Recording> replay;
    if (command.options.replay) {
        auto read = ReadReplaySource(command.options.replay->string());
        if (const auto* refusal = std::get_if<std::string>(&read)) {
            std::cerr << *refusal << "\n";
            return 2;
        }
        replay = std::get<engine::Recording>(std::move(read));
        // A recording without a header leaves the options as the command line gave them.
        if (replay->header) {
            if (const auto line =
                    OtherBuildLine(command.options.replay->string(), *replay->header)) {
                std::cerr << *line << "\n";
            }
            command.options = ReplayOptions(command.options, *replay->header);
        }
    }
    const engine::RunOptions& options = command.options;
    const AutoplayRequest& bot = command.bot;
    if (options.assetsDir) {
        if (const auto refusal = engine::CheckAssetsFolder(*options.assetsDir)) {
            std::cerr << *refusal << "\n";
            return 2;
        }
    }
    // Done before PlanBotRun forks, so its child process has the components registered too.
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
        return RunHeadless(options, bot, replay);
    }
    if (bot.play) {
        // The window replays the bot's run as any recording: from the state it was made in.
        std::optional<engine::Recording> plan = PlanBotRun(options, bot);
        if (!plan) {
            return 2;
        }
        // The bot request is left blank, so RunWindowed starts the scene itself and the plan
        // supplies the input; with the request passed on, it would start a bot run instead.
        return RunWindowed(ReplayOptions(options, *plan->header), launched, AutoplayRequest{},
                           plan);
    }
    return RunWindowed(options, launched, bot, replay);
}
