#include "app/BotRun.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/RunModes.hpp"
#include "platform/services/SwitchTable.hpp"
#include "session/ScenesSharedInfo.hpp"

std::optional<std::string> StageOutOfRange(const AutoplayRequest& bot) {
    const session::ScenesSharedInfo* session = session::ScenesSharedInfo::instance.Get();
    if (!bot.stage || session == nullptr || *bot.stage <= session->stageCount) {
        return std::nullopt;
    }
    return engine::UsageErrorLine(
        bot.program, "bad value for --stage: \"" + std::to_string(*bot.stage) +
                         "\", expected a whole number from 1 to " +
                         std::to_string(session->stageCount) + ", the stages of a level");
}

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
        // Exit status 2 is a run refused before its first frame, which said why itself.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 2) {
            std::cerr << "the bot could not play the stage\n";
        }
        return std::nullopt;
    }
    return plan;
}
