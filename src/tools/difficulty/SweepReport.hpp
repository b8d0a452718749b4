#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "autoplay/StageResult.hpp"

namespace difficulty {

// One stage of a fairness sweep's report, as the sweep wrote it.
struct StageLine {
    int level = 0;
    int stage = 0;
    autoplay::Mode mode = autoplay::Mode::Swipe;
    std::uint64_t seed = 0;
    std::string result;
    std::vector<autoplay::SegmentWindow> segments;
    // Hold mode: the same stage played again letting go sooner or later, each a list of segments.
    std::vector<std::vector<autoplay::SegmentWindow>> otherTimelines;

    bool Won() const { return result == "won"; }
};

struct SweepReport {
    std::vector<StageLine> stages;
    // "FILE: line N: what is wrong", one per line that was left out.
    std::vector<std::string> faults;
};

// Reads the sweep's JSON lines; the summary line is skipped, a broken line is named in `faults`
// and left out.
SweepReport ReadSweepReport(std::istream& in, const std::string& name);
SweepReport ReadSweepReport(const std::filesystem::path& file);

// The command line that replays a stage in a window.
std::string ReplayCommand(const StageLine& stage);

}  // namespace difficulty
