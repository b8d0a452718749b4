#pragma once

#include <string>
#include <vector>

#include "AnalyticsQueue.hpp"
#include "SweepReport.hpp"

namespace difficulty {

// What the tool writes for a designer: the picture, the numbers behind it, the spikes (for the
// model's curve) and a few lines for the terminal.
struct CurveReport {
    std::string svg;
    std::string table;
    std::string spikes;
    std::string summary;
};

// The model's curve for both modes and every skill, from the sweep's stages.
CurveReport MakeCurveReport(const std::vector<StageLine>& stages);

// The same picture from real play: the mean deaths per level, with the quartiles as spread.
CurveReport MakePlayersReport(const AnalyticsPlays& plays);

}  // namespace difficulty
