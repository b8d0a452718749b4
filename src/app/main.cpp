#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "app/AutoplayCommand.hpp"
#include "app/BotRun.hpp"
#include "app/ComponentRegistration.hpp"
#include "app/RunModes.hpp"
#include "autoplay/Sweep.hpp"
#include "platform/runtime/CommandLine.hpp"

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    const std::string program = argc > 0 ? argv[0] : "game";
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto taken = TakeAutoplaySwitches(args);
    if (const auto* error = std::get_if<std::string>(&taken)) {
        std::cerr << program << ": " << *error << "\n";
        return 2;
    }
    const auto& bot = std::get<AutoplayRequest>(taken);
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
    if (bot.sweep) {
        const bool written =
            autoplay::RunSweep(*bot.sweep, BotConfig(CoreConfig(options, std::nullopt)),
                               autoplay::SearchSettings{}, std::cout);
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
