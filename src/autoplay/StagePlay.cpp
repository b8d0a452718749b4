#include "autoplay/StagePlay.hpp"

#include "platform/runtime/HeadlessRuntime.hpp"

namespace autoplay {

StageResult PlayJob(engine::RuntimeConfig config, const StageJob& job,
                    const SearchSettings& settings) {
    config.seed = job.Seed();
    config.dataDir.reset();
    config.echoLogToStderr = false;
    engine::HeadlessRuntime runtime(config);
    runtime.prefs().SetInt("Level", job.level);
    if (!runtime.Start("level")) {
        return StageResult{};
    }
    PrepareSession(job.mode, job.stage);
    Bot bot(runtime, job.mode, settings);
    return bot.PlayStage();
}

}  // namespace autoplay
