#pragma once

#include <string>
#include <vector>

#include "SweepReport.hpp"
#include "autoplay/NoisyPlay.hpp"

namespace difficulty {

// One sample stage played by the noisy bot with one skill.
struct CheckedStage {
    StageLine stage;
    autoplay::Skill skill;
    autoplay::NoisyTally tally;
};

// One line per checked stage for the terminal, as it finishes.
std::string CheckLine(const CheckedStage& checked);

// A markdown table of predicted against measured pass rates, then a blank line and the verdict:
// how many agree within the sampling error and the worst gap.
std::string AgreementTable(const std::vector<CheckedStage>& checked);

}  // namespace difficulty
