#pragma once

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "autoplay/Bot.hpp"

namespace engine {
class HeadlessRuntime;
}

namespace autoplay {

struct SoakSettings {
    int stages = 1000;
    Mode mode = Mode::Swipe;
    std::uint64_t seed = 1;
    // Shares of stages the bot loses on purpose, and of the losses it answers by continuing
    // (when offered) or by the replay button (when it comes); the rest it restarts at once.
    float blunderShare = 0.3F;
    float continueShare = 0.5F;
    float replayShare = 0.5F;
    // Share of stages skipped when the skip button shows.
    float skipShare = 0.5F;
    // How often a progress line is written, in stages.
    int reportEvery = 100;
};

struct MemorySample {
    int stage = 0;
    long rssKb = 0;
    long peakKb = 0;
    long heapInUseKb = 0;
};

struct SoakFigures {
    int stages = 0;
    int won = 0;
    int deaths = 0;
    int continues = 0;
    int replays = 0;
    int restarts = 0;
    int skips = 0;
    int adsClosed = 0;
    int highestLevel = 0;
    std::int64_t frames = 0;
    std::uint64_t logLines = 0;
    int errorLines = 0;
    // The first error lines, as written.
    std::vector<std::string> errors;
    std::vector<MemorySample> memory;
    // Empty while the soak ran its course; else what stopped it.
    std::string failure;
};

// Coarser timings than a sweep's, tried side by side: a soak asks for a long session, not for
// the widths of windows.
SearchSettings SoakSearch();

void to_json(nlohmann::json& out, const MemorySample& sample);
void to_json(nlohmann::json& out, const SoakFigures& figures);

// A long session as a player has it, in one process: from the menu's play button the bot plays
// stage after stage, wins most, loses some on purpose and then continues (closing the rewarded
// video), replays or restarts, skips when the button offers it, and closes every interstitial.
// It starts the runtime on the menu scene, in the mode of the settings.
SoakFigures RunSoak(engine::HeadlessRuntime& runtime, const SoakSettings& settings,
                    const SearchSettings& search, std::ostream& progress);

}  // namespace autoplay
