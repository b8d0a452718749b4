/*
 * Checks a generated plan against rules worked out from the settings and the run's level, length
 * and obstacle count, and returns one message per broken rule. FindViolations builds a Checker for
 * a single run; its checks go from turns to directions, road cells, obstacles and kinds, appending
 * to one shared list, so the earliest check supplies the first message. KindPool recomputes which
 * kinds a level may use, and CheckKinds compares the plan with it.
 */
#include "PlanChecker.hpp"

#include <algorithm>
#include <unordered_set>

#include "levelgen/LevelGenerator.hpp"
#include "levelgen/RoadCells.hpp"

namespace roadplan {

namespace {

using levelgen::DIRECTIONS;
using levelgen::OBSTACLE_TYPES;

// Perpendicular vectors have a dot product of 0: (1,0) and (0,1) pass, (1,0) and (-1,0) give -1. A
// zero vector would give 0 with any other, so it is ruled out first.
bool AtRightAngles(DIRECTIONS a, DIRECTIONS b) {
    const levelgen::Vector2Int u = levelgen::LevelGenerator::GetVector2FromDirection(a);
    const levelgen::Vector2Int v = levelgen::LevelGenerator::GetVector2FromDirection(b);
    const bool real = (u.x != 0 || u.y != 0) && (v.x != 0 || v.y != 0);
    return real && u.x * v.x + u.y * v.y == 0;
}

// Index of the segment that ends before the first corner above `block`.
long SegmentOf(const std::vector<int>& turns, int block) {
    // With turns at 4 and 9, block 3 is in segment 0, block 4 in segment 1 and block 10 in segment
    // 2: a corner block belongs to the segment after it. The search needs ascending turns.
    return std::upper_bound(turns.begin(), turns.end(), block) - turns.begin();
}

class Checker {
public:
    // Only references are kept, and `plan` points into `run`, so both arguments must outlive the
    // checker.
    Checker(const StageRun& run, const GeneratorSettings& settings)
        : run(run), settings(settings), plan(run.plan) {}

    std::vector<std::string> Run() {
        CheckTurns();
        CheckDirections();
        CheckCells();
        CheckObstacles();
        if (settings.obstaclesOnTheRoad != 0) {
            CheckKinds();
        } else if (!plan.obstacleTypes->empty()) {
            Fail("per-slice mode drew kinds");
        }
        // Moves the list out of the checker, so Run is meant for one call per object.
        return std::move(violations);
    }

private:
    void Fail(std::string text) { violations.push_back(std::move(text)); }

    void CheckTurns() {
        const auto& turns = *plan.turns;
        const levelgen::Vector2Int m = settings.movesToTurnMinMax;
        if (turns.empty()) {
            Fail("no turns");
            return;
        }
        int previous = 0;
        for (std::size_t i = 0; i < turns.size(); ++i) {
            const int gap = turns[i] - previous;
            // The upper bound is exclusive: with (3, 7), gaps of 3 to 6 blocks are accepted. The
            // first gap is counted from block 0.
            if (gap < m.x || gap >= m.y) {
                Fail("turn " + std::to_string(i) + " at block " + std::to_string(turns[i]) +
                     " is " + std::to_string(gap) + " blocks on, outside [" + std::to_string(m.x) +
                     ", " + std::to_string(m.y) + ")");
            }
            previous = turns[i];
        }
        const auto wanted = static_cast<std::size_t>(std::max(run.levelLength, 1));
        // A levelLength of 0 or less still calls for one turn. A plan that ended early may have
        // fewer turns than wanted, but not more.
        if (plan.levelEndedSoon ? turns.size() > wanted : turns.size() != wanted) {
            Fail(std::to_string(turns.size()) + " turns for levelLength " +
                 std::to_string(run.levelLength));
        }
    }

    void CheckDirections() {
        const auto& turns = *plan.turns;
        const auto& directions = *plan.directions;
        // A cut-short plan has one direction fewer than turns: 5 turns go with 4 directions.
        const std::size_t wanted = turns.size() - (plan.levelEndedSoon ? 1 : 0);
        if (directions.size() != wanted) {
            Fail(std::to_string(directions.size()) + " directions for " +
                 std::to_string(turns.size()) + " turns" +
                 (plan.levelEndedSoon ? " cut short" : ""));
        }
        // The road starts out heading RIGHT, so the first direction is compared with that.
        DIRECTIONS heading = DIRECTIONS::RIGHT;
        for (std::size_t i = 0; i < directions.size(); ++i) {
            if (!AtRightAngles(heading, directions[i])) {
                Fail("direction " + std::to_string(i) + " " +
                     std::string(levelgen::DirectionName(directions[i])) + " after " +
                     std::string(levelgen::DirectionName(heading)));
            }
            const DIRECTIONS alternating = i % 2 == 0 ? DIRECTIONS::LEFT : DIRECTIONS::RIGHT;
            if (settings.twoOrFourDirections && directions[i] != alternating) {
                Fail("direction " + std::to_string(i) + " breaks the LEFT, RIGHT alternation");
            }
            // Moves on even after a failure, so one wrong direction can also make the next one
            // fail.
            heading = directions[i];
        }
    }

    void CheckCells() {
        std::unordered_set<std::int64_t> seen;
        for (const levelgen::Vector2Int cell :
             levelgen::RoadCells(plan, settings.safeRoadStartEnd.y)) {
            // Packs the cell into one integer, x in the upper 32 bits and y in the lower. Casting
            // y to uint32_t first keeps the sign bits of a negative y out of the upper half.
            const std::int64_t key =
                (static_cast<std::int64_t>(cell.x) << 32) ^ static_cast<std::uint32_t>(cell.y);
            if (!seen.insert(key).second) {
                Fail("the road visits cell (" + std::to_string(cell.x) + ", " +
                     std::to_string(cell.y) + ") twice");
                // Stops at the first repeat, so an overlapping road adds one message however many
                // cells it shares.
                return;
            }
        }
    }

    void CheckObstacles() {
        const auto& obstacles = *plan.obstacles;
        const auto& turns = *plan.turns;
        for (std::size_t i = 1; i < obstacles.size(); ++i) {
            // Equal neighbours fail too, so no block may hold two obstacles. This rule applies in
            // both modes; the corner and count rules below are skipped when obstaclesOnTheRoad is
            // 0.
            if (obstacles[i] <= obstacles[i - 1]) {
                Fail("obstacle " + std::to_string(obstacles[i]) + " follows " +
                     std::to_string(obstacles[i - 1]));
            }
        }
        if (settings.obstaclesOnTheRoad == 0) {
            return;
        }
        for (const int block : obstacles) {
            if (std::binary_search(turns.begin(), turns.end(), block)) {
                Fail("obstacle on corner block " + std::to_string(block));
            }
        }
        // Only an upper limit: fewer obstacles than asked for are accepted, and a negative count
        // is treated as 0.
        if (static_cast<int>(obstacles.size()) > std::max(run.obstaclesCount, 0)) {
            Fail(std::to_string(obstacles.size()) + " obstacles, more than obstaclesCount " +
                 std::to_string(run.obstaclesCount));
        }
    }

    void CheckKinds() {
        const auto& obstacles = *plan.obstacles;
        const auto& kinds = *plan.obstacleTypes;
        const auto& turns = *plan.turns;
        // A cut-short plan keeps the kinds of the obstacles it dropped.
        if (plan.levelEndedSoon ? kinds.size() < obstacles.size()
                                : kinds.size() != obstacles.size()) {
            Fail(std::to_string(kinds.size()) + " kinds for " + std::to_string(obstacles.size()) +
                 " obstacles");
            // Going on with too few kinds would index `kinds` past its end in the loop below.
            return;
        }
        const std::vector<OBSTACLE_TYPES> pool = KindPool(settings, run.level);
        for (const OBSTACLE_TYPES kind : kinds) {
            if (std::find(pool.begin(), pool.end(), kind) == pool.end()) {
                Fail(std::string(levelgen::ObstacleTypeName(kind)) + " is not unlocked at level " +
                     std::to_string(run.level));
            }
        }
        // A log containing this text lifts only the rule against RING on neighbouring segments;
        // the other kind checks still apply.
        const bool ringRedrawsExhausted = run.LogContains("Да как так");
        for (std::size_t i = 1; i < obstacles.size(); ++i) {
            const long segment = SegmentOf(turns, obstacles[i]);
            const long previous = SegmentOf(turns, obstacles[i - 1]);
            // NONE marks a draw past obstacleOrder, after which the segment draws again.
            if (segment == previous && kinds[i] != kinds[i - 1] &&
                kinds[i - 1] != OBSTACLE_TYPES::NONE) {
                Fail("segment " + std::to_string(segment) + " mixes kinds");
            }
            // Only directly neighbouring segments count: RING on segments 0 and 2 with no obstacle
            // between them passes.
            if (segment == previous + 1 && kinds[i] == OBSTACLE_TYPES::RING &&
                kinds[i - 1] == OBSTACLE_TYPES::RING && !ringRedrawsExhausted) {
                Fail("RING on segments " + std::to_string(previous) + " and " +
                     std::to_string(segment));
            }
        }
    }

    const StageRun& run;
    const GeneratorSettings& settings;
    const levelgen::StagePlan& plan;
    std::vector<std::string> violations;
};

}  // namespace

// The first entry above `level` sets the pool size. With the default settings, level 5 stops at
// entry 3, whose value is 6, and gets MOVING_BLOCK, SPIKES and KNIFES; from level 12 on no entry
// is larger, so all 7 templates count.
std::vector<OBSTACLE_TYPES> KindPool(const GeneratorSettings& settings, int level) {
    int size = settings.obstaclePrefabs;
    for (std::size_t i = 0; i < settings.obstacleTypeFirstLevels.size(); ++i) {
        if (settings.obstacleTypeFirstLevels[i] > level) {
            size = static_cast<int>(i);
            break;
        }
    }
    std::vector<OBSTACLE_TYPES> pool;
    // The pool has at least one kind, so level 0 gets the same pool as level 1 under the defaults.
    // Positions past the end of obstacleOrder become NONE, which makes NONE an accepted kind in
    // CheckKinds.
    for (int k = 0; k < std::max(size, 1); ++k) {
        pool.push_back(k < static_cast<int>(settings.obstacleOrder.size())
                           ? settings.obstacleOrder[static_cast<std::size_t>(k)]
                           : OBSTACLE_TYPES::NONE);
    }
    return pool;
}

std::vector<std::string> FindViolations(const StageRun& run, const GeneratorSettings& settings) {
    return Checker(run, settings).Run();
}

}  // namespace roadplan
