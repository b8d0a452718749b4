/*
 * Boots a headless game for one job and has a fresh bot play its stage, changing only its own copy
 * of the caller's config.
 */
#include "autoplay/StagePlay.hpp"

namespace autoplay {

std::unique_ptr<engine::HeadlessRuntime> StartJob(engine::RuntimeConfig config,
                                                  const StageJob& job) {
    config.seed = job.Seed();
    config.dataDir.reset();
    config.echoLogToStderr = false;
    auto runtime = std::make_unique<engine::HeadlessRuntime>(config);
    // Set before Start, so that the level is already in the prefs when the scene loads.
    runtime->prefs().SetInt("Level", job.level);
    if (!runtime->Start("level")) {
        return nullptr;
    }
    PrepareSession(job.mode, job.stage);
    return runtime;
}

StageResult PlayJob(engine::RuntimeConfig config, const StageJob& job,
                    const SearchSettings& settings) {
    const std::unique_ptr<engine::HeadlessRuntime> runtime = StartJob(std::move(config), job);
    if (!runtime) {
        // A game that did not start counts as stuck, with no windows.
        return StageResult{};
    }
    Bot bot(*runtime, job.mode, settings);
    return bot.PlayStage();
}

}  // namespace autoplay
