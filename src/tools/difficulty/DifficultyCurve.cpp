/*
 * Turns the stages of a sweep report into one LevelOdds per level for a chosen mode and skill.
 * Curve groups the stages by level, StageChance multiplies the model's chances over a stage's
 * segments, and the stage chances multiply again into the level's, from which its expected deaths
 * follow. Nothing is kept between calls.
 */
#include "DifficultyCurve.hpp"

#include <algorithm>
#include <limits>
#include <map>

namespace difficulty {

// Segments count as independent: chances of 0.9 and 0.8 give 0.72. A won stage without segments
// gives 1.
double StageChance(const StageLine& stage, const autoplay::Skill& skill) {
    if (!stage.Won()) {
        return 0.0;
    }
    double chance = 1.0;
    for (const autoplay::SegmentWindow& window : stage.segments) {
        chance *= autoplay::SegmentChance(autoplay::AskOf(window, stage.mode), skill);
    }
    return chance;
}

std::vector<LevelOdds> Curve(const std::vector<StageLine>& stages, autoplay::Mode mode,
                             const autoplay::Skill& skill) {
    // The map keeps levels ascending; its pointers lead into `stages`.
    std::map<int, std::vector<const StageLine*>> byLevel;
    for (const StageLine& stage : stages) {
        if (stage.mode == mode) {
            byLevel[stage.level].push_back(&stage);
        }
    }
    std::vector<LevelOdds> curve;
    for (const auto& [level, levelStages] : byLevel) {
        LevelOdds odds;
        odds.level = level;
        odds.easiestStageDeaths = std::numeric_limits<double>::infinity();
        for (const StageLine* stage : levelStages) {
            const double chance = StageChance(*stage, skill);
            // One stage that was not won makes the whole level's chance 0.
            odds.passChance *= chance;
            odds.easiestStageDeaths =
                std::min(odds.easiestStageDeaths, autoplay::ExpectedDeaths(chance));
            odds.hardestStageDeaths =
                std::max(odds.hardestStageDeaths, autoplay::ExpectedDeaths(chance));
            odds.stagesNotWon += stage->Won() ? 0 : 1;
            for (const autoplay::SegmentWindow& window : stage->segments) {
                const double segment =
                    autoplay::SegmentChance(autoplay::AskOf(window, stage->mode), skill);
                // Strictly less, so the first of equal segments stays.
                if (segment < odds.hardest.chance) {
                    odds.hardest = {stage->stage, window.segment, segment, window,
                                    ReplayCommand(*stage)};
                }
            }
        }
        odds.expectedDeaths = autoplay::ExpectedDeaths(odds.passChance);
        curve.push_back(std::move(odds));
    }
    return curve;
}

}  // namespace difficulty
