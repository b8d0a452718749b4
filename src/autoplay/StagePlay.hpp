#pragma once

#include <memory>
#include <optional>

#include "autoplay/Bot.hpp"
#include "autoplay/StageResult.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "platform/runtime/RuntimeCore.hpp"

namespace autoplay {

// One stage of a level, as the sweep and the replay command lines name it.
struct StageJob {
    int level = 1;
    int stage = 1;
    Mode mode = Mode::Swipe;
    // The same road for both modes, so they can be compared stage by stage.
    std::uint64_t Seed() const {
        return static_cast<std::uint64_t>(level) * 10U + static_cast<std::uint64_t>(stage);
    }
};

// A headless game on the job's level and stage, with nothing written to disk, at the stage's
// first frame; none when the level scene does not start.
std::unique_ptr<engine::HeadlessRuntime> StartJob(engine::RuntimeConfig config,
                                                  const StageJob& job);

// Starts the job's stage and lets the bot play it; a sweep that maps also maps each segment from
// sooner rests, and one that asks for other timelines plays a won hold stage again for each.
StageResult PlayJob(const engine::RuntimeConfig& config, const StageJob& job,
                    const SearchSettings& settings);

}  // namespace autoplay
