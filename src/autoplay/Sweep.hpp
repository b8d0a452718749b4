#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

#include "autoplay/StagePlay.hpp"

namespace autoplay {

struct SweepRequest {
    std::filesystem::path output;  // one JSON line per stage, then one summary line
    int levelFrom = 1;
    int levelTo = 1;
    int stageFrom = 1;
    int stageTo = 3;
    std::vector<Mode> modes{Mode::Swipe, Mode::Hold};
    int jobs = 1;  // stages played at once, each in a process of its own
};

// Plays every stage of the request with the bot and writes what it found; the summary (stages
// won per mode, the narrowest window per level, the worst stages with the command lines that
// replay them in a window) goes to `summary` as well. False when the output cannot be written.
bool RunSweep(const SweepRequest& request, const engine::RuntimeConfig& config,
              const SearchSettings& settings, std::ostream& summary);

}  // namespace autoplay
