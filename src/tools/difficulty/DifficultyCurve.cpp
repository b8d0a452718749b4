/*
 * Turns the stages of a sweep report into odds per level for one mode and skill. Curve groups the
 * stages by level and asks StageOdds for each one, then combines the answers into a LevelOdds;
 * StageChance gives the pass chance of a single stage alone. Nothing is kept between calls.
 */
#include "DifficultyCurve.hpp"

#include <algorithm>
#include <limits>
#include <map>

namespace difficulty {

autoplay::RunOdds StageOdds(const StageLine& stage, const autoplay::Skill& skill) {
    autoplay::RunOdds odds = autoplay::RunOddsOf(stage.segments, stage.mode, skill);
    // Only the pass chance is zeroed: the segment chances and the unmapped share stay, and Curve
    // still reads both for a stage that was not won.
    if (!stage.Won()) {
        odds.pass = 0.0;
        return odds;
    }
    // Each timeline is one sample of where players come to rest and so of what they meet; its
    // segments and misses are the bot's own timeline's.
    double pass = odds.pass;
    for (const std::vector<autoplay::SegmentWindow>& timeline : stage.otherTimelines) {
        pass += autoplay::RunOddsOf(timeline, stage.mode, skill).pass;
    }
    // The bot's own timeline counts as one more sample: 0.6 with others of 0.3 and 0.3 gives 1.2 /
    // 3 = 0.4. With no other timelines the divisor is 1 and the chance stays as it was.
    odds.pass = pass / static_cast<double>(stage.otherTimelines.size() + 1);
    return odds;
}

double StageChance(const StageLine& stage, const autoplay::Skill& skill) {
    return StageOdds(stage, skill).pass;
}

std::vector<LevelOdds> Curve(const std::vector<StageLine>& stages, autoplay::Mode mode,
                             const autoplay::Skill& skill) {
    // The map's key order makes the curve ascend by level. The pointers lead into `stages`, so
    // they hold for this call.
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
            const autoplay::RunOdds stageOdds = StageOdds(*stage, skill);
            const double chance = stageOdds.pass;
            // A level is passed by passing its stages in a row, so chances of 0.5 and 0.8 give
            // 0.4.
            odds.passChance *= chance;
            odds.easiestStageDeaths =
                std::min(odds.easiestStageDeaths, autoplay::ExpectedDeaths(chance));
            odds.hardestStageDeaths =
                std::max(odds.hardestStageDeaths, autoplay::ExpectedDeaths(chance));
            odds.stagesNotWon += stage->Won() ? 0 : 1;
            odds.unmapped += stageOdds.unmapped / static_cast<double>(levelStages.size());
            for (std::size_t i = 0; i < stage->segments.size(); ++i) {
                const autoplay::SegmentWindow& window = stage->segments[i];
                const double segment = stageOdds.segments[i];
                // Strictly less, so the first of equal segments is kept, and a level whose
                // segments all have chance 1 keeps the default HardSegment with an empty replay.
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
