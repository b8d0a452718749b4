/*
 * Holds the bot's stage limits against the stage count of the loaded session, and plays one stage
 * with the bot. Both checks build their refusal in one helper, so --stage and --stages fail in the
 * same words. The single-stage check reads the session's static instance and can refuse only once
 * a scene has brought one; the sweep check starts a short-lived runtime of its own to get it.
 */
#include "app/BotRun.hpp"

#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/CoreConfig.hpp"
#include "platform/services/SwitchTable.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace {

// `expected` ends in the stage count: "a whole number from 1 to 3".
std::string StageRefusal(const std::string& program, const std::string& switchName,
                         const std::string& value, const std::string& expected) {
    return engine::UsageErrorLine(program, "bad value for " + switchName + ": \"" + value +
                                               "\", expected " + expected +
                                               ", the stages of a level");
}

}  // namespace

// Tests only the upper end: with three stages, --stage 3 passes and --stage 4 is refused. Without
// a session there is no count to hold the stage against, so nothing is refused.
std::optional<std::string> StageOutOfRange(const AutoplayRequest& bot) {
    const session::ScenesSharedInfo* session = session::ScenesSharedInfo::instance.Get();
    if (!bot.stage || session == nullptr || *bot.stage <= session->stageCount) {
        return std::nullopt;
    }
    return StageRefusal(bot.program, "--stage", std::to_string(*bot.stage),
                        "a whole number from 1 to " + std::to_string(session->stageCount));
}

std::optional<std::string> SweepStagesOutOfRange(const engine::RunOptions& options,
                                                 const AutoplayRequest& bot) {
    // BotConfig drops the data folder, so this trial start does not open the player's store.
    engine::HeadlessRuntime runtime(BotConfig(CoreConfig(options)));
    runtime.core().log().SetEchoToStderr(false);
    const session::ScenesSharedInfo* session =
        runtime.Start("") ? session::ScenesSharedInfo::instance.Get() : nullptr;
    // bot.sweep is read without a test, so a caller must pass a request that holds a sweep.
    if (session == nullptr || bot.sweep->stageTo <= session->stageCount) {
        return std::nullopt;
    }
    // Quotes the range in its shortest form: 2 to 5 reads "2-5", 4 to 4 reads just "4".
    const std::string range =
        bot.sweep->stageFrom == bot.sweep->stageTo
            ? std::to_string(bot.sweep->stageTo)
            : std::to_string(bot.sweep->stageFrom) + "-" + std::to_string(bot.sweep->stageTo);
    return StageRefusal(bot.program, "--stages", range,
                        "A-B or A within 1-" + std::to_string(session->stageCount));
}

void PlayWithBot(engine::HeadlessRuntime& runtime, autoplay::Mode mode) {
    autoplay::SearchSettings search;
    search.parallelTrials = autoplay::AllCores();
    autoplay::Bot player(runtime, mode, search);
    const autoplay::StageResult result = player.PlayStage();
    // std::endl flushes, so a reader of the output gets the result before the idle frames run.
    std::cout << nlohmann::json(result).dump() << std::endl;
    player.Idle(90);
}
