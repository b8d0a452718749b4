#pragma once

#include <string>
#include <vector>

#include "SweepReport.hpp"
#include "autoplay/PlayerModel.hpp"
#include "autoplay/RunOdds.hpp"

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
    // Over its stages, the mean share of arrivals met as the bot met them, off the pass map.
    double unmapped = 0.0;
    HardSegment hardest;
};

// The levels of the report in ascending order, for one mode and skill.
std::vector<LevelOdds> Curve(const std::vector<StageLine>& stages, autoplay::Mode mode,
                             const autoplay::Skill& skill);

// The model's odds on one stage of the report: none to pass a stage the bot did not win, and in
// hold mode the mean over its timelines to pass it.
autoplay::RunOdds StageOdds(const StageLine& stage, const autoplay::Skill& skill);
// The model's chance to pass one stage of the report without a death.
double StageChance(const StageLine& stage, const autoplay::Skill& skill);

}  // namespace difficulty
