#pragma once

#include <string>
#include <vector>

#include "SweepReport.hpp"
#include "autoplay/PlayerModel.hpp"

namespace difficulty {

// The segment of a level a player is most likely to die on.
struct HardSegment {
    int stage = 0;
    int segment = 0;
    double chance = 1.0;  // of passing it
    autoplay::SegmentWindow window;
    std::string replay;
};

// How hard one level is for one skill in one mode.
struct LevelOdds {
    int level = 0;
    double passChance = 1.0;  // all of its stages without a death
    double expectedDeaths = 0.0;
    // The spread over its stages: the deaths each would cost if it were the whole level.
    double easiestStageDeaths = 0.0;
    double hardestStageDeaths = 0.0;
    int stagesNotWon = 0;  // stages the bot found no way through: no player passes them
    HardSegment hardest;
};

// The levels of the report in ascending order, for one mode and skill.
std::vector<LevelOdds> Curve(const std::vector<StageLine>& stages, autoplay::Mode mode,
                             const autoplay::Skill& skill);

// The model's chance to pass one stage of the report without a death.
double StageChance(const StageLine& stage, const autoplay::Skill& skill);

}  // namespace difficulty
