#include "app/BotRun.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/RunModes.hpp"

void PlayWithBot(engine::HeadlessRuntime& runtime, autoplay::Mode mode) {
    autoplay::SearchSettings search;
    search.parallelTrials = autoplay::AllCores();
    autoplay::Bot player(runtime, mode, search);
    const autoplay::StageResult result = player.PlayStage();
    std::cout << nlohmann::json(result).dump() << std::endl;
    player.Idle(90);
}

std::optional<std::filesystem::path> PlanBotRun(const engine::RunOptions& options,
                                                const AutoplayRequest& bot) {
    const std::filesystem::path plan = std::filesystem::temp_directory_path() /
                                       ("pan-dash-bot-" + std::to_string(getpid()) + ".jsonl");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        engine::RunOptions headless = options;
        headless.headless = true;
        headless.record = plan;
        headless.dumpScene.reset();
        _exit(RunHeadless(headless, bot));
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::cerr << "the bot could not play the stage\n";
        return std::nullopt;
    }
    return plan;
}
