/*
 * Plays one stage job through and gathers what the bot found. A first game yields the result and
 * the rests; if there are rests, a second game maps from them into the result's windows. A won
 * hold stage may then be played again under other release biases. Each game comes from StartJob,
 * so they share one seed and one setup.
 */
#include "autoplay/StagePlay.hpp"

#include <vector>

namespace autoplay {

std::unique_ptr<engine::HeadlessRuntime> StartJob(engine::RuntimeConfig config,
                                                  const StageJob& job) {
    // The config is a copy, so the caller's stays untouched. Level 12, stage 3 gives seed 123.
    config.seed = job.Seed();
    config.dataDir.reset();
    config.echoLogToStderr = false;
    auto runtime = std::make_unique<engine::HeadlessRuntime>(config);
    runtime->prefs().SetInt("Level", job.level);
    if (!runtime->Start("level")) {
        return nullptr;
    }
    PrepareSession(job.mode, job.stage);
    return runtime;
}

StageResult PlayJob(const engine::RuntimeConfig& config, const StageJob& job,
                    const SearchSettings& settings) {
    StageResult result;
    std::vector<Bot::Rest> rests;
    {
        // The block destroys this game before another starts; result and rests are declared
        // outside it to outlive it.
        const std::unique_ptr<engine::HeadlessRuntime> runtime = StartJob(config, job);
        if (!runtime) {
            return result;
        }
        Bot bot(*runtime, job.mode, settings);
        result = bot.PlayStage();
        rests = bot.Rests();
    }
    // The maps from sooner rests need the stage from its first frame again, the runner not yet
    // gone: one game at a time, as the session they share allows.
    if (!rests.empty()) {
        if (const std::unique_ptr<engine::HeadlessRuntime> fresh = StartJob(config, job)) {
            Bot(*fresh, job.mode, settings).MapInFreshGame(rests, result.windows);
        }
    }
    if (job.mode == Mode::Hold && settings.otherTimelines && result.outcome == Outcome::Won) {
        SearchSettings other = settings;
        for (const int bias : kOtherTimelineBiases) {
            other.releaseBias = bias;
            if (const std::unique_ptr<engine::HeadlessRuntime> runtime = StartJob(config, job)) {
                StageResult played = Bot(*runtime, job.mode, other).PlayStage();
                // A bias that does not win adds nothing, so the list can be shorter than the
                // biases.
                if (played.outcome == Outcome::Won) {
                    result.otherTimelines.push_back(std::move(played.windows));
                }
            }
        }
    }
    return result;
}

}  // namespace autoplay
