/*
 * Checks where obstacles are put on a road and which kinds they get. Kinds come from a pool whose
 * size depends on the stored level. With obstaclesOnTheRoad at 1 the planner works segment by
 * segment between corners and records a kind for each obstacle; at 0 it works by equal slices of
 * the road and records none. The tests mostly write the turns by hand and call CreateObstacles
 * directly, so SetLevelLimits does not overwrite the chosen counts. The last one runs whole stages
 * in both modes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GeneratorHarness.hpp"

namespace levelgen {
namespace {

using enum OBSTACLE_TYPES;
using testing::Harness;

// Gathers the kinds seen in 400 draws, enough for every member of a small pool to turn up. The
// level is written to the preferences because the draw reads it from there; passing false draws
// without recording. The random state carries on from one call to the next.
std::set<OBSTACLE_TYPES> KindsDrawnAt(Harness& h, int level) {
    h.prefs.Set("Level", level);
    std::set<OBSTACLE_TYPES> kinds;
    for (int i = 0; i < 400; ++i) {
        kinds.insert(h.generator.AddRandomObstacleType(false));
    }
    return kinds;
}

TEST(ObstacleKinds, PoolGrowsWithTheLevelUpToTheTemplates) {
    Harness h;
    h.generator.obstacleTypeFirstLevels = {1, 3, 6, 9};
    h.generator.obstacleOrder = {SPIKES, MOVING_BLOCK, KNIFES, RING};
    h.generator.obstaclePrefabCount = 4;
    struct Case {
        int level;
        std::set<OBSTACLE_TYPES> kinds;
    };
    // The pool size is the number of first levels already reached. At level 5 the entries 1 and 3
    // are reached and 6 is not, so the first two kinds of the order can come up; at level 200 it
    // stays at four.
    const std::vector<Case> cases = {
        {0, {SPIKES}},  // below the first entry: a pool of none, and the draw gives index 0
        {1, {SPIKES}},
        {2, {SPIKES}},
        {3, {SPIKES, MOVING_BLOCK}},
        {5, {SPIKES, MOVING_BLOCK}},
        {6, {SPIKES, MOVING_BLOCK, KNIFES}},
        {8, {SPIKES, MOVING_BLOCK, KNIFES}},
        {9, {SPIKES, MOVING_BLOCK, KNIFES, RING}},
        {200, {SPIKES, MOVING_BLOCK, KNIFES, RING}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KindsDrawnAt(h, c.level), c.kinds) << "level " << c.level;
    }
    // None of the draws above asked for a spawn, so the generator's list must be untouched.
    EXPECT_TRUE(h.generator.obstacleTypes->empty());
}

TEST(ObstacleKinds, DrawBeyondTheOrderGivesNone) {
    Harness h;
    h.generator.obstacleTypeFirstLevels = {};
    h.generator.obstacleOrder = {PRESS};
    h.generator.obstaclePrefabCount = 3;
    // With no first levels listed, level does not narrow the pool of three. Index 0 gives PRESS,
    // while 1 and 2 lie past the one-entry order and give NONE.
    EXPECT_EQ(KindsDrawnAt(h, 50), (std::set<OBSTACLE_TYPES>{PRESS, NONE}));
    EXPECT_EQ(h.generator.GetTypeFromNumber(-1), NONE);
    EXPECT_EQ(h.generator.GetTypeFromNumber(1), NONE);
    EXPECT_EQ(h.generator.GetTypeFromNumber(0), PRESS);
}

TEST(ObstacleKinds, SpawnAppendsTheDrawnKind) {
    Harness h(12);
    const OBSTACLE_TYPES first = h.generator.AddRandomObstacleType(true);
    const OBSTACLE_TYPES second = h.generator.AddRandomObstacleType(true);
    EXPECT_EQ(*h.generator.obstacleTypes, (std::vector<OBSTACLE_TYPES>{first, second}));
}

// Segments end before the corners 10, 20, ..., 60; every setting of the segment mode is explicit.
struct SegmentRoad {
    // The harness applies the playable settings first and the body then overrides them;
    // obstaclesOnTheRoad stays at 1, the per-segment mode. Six segments with at most three each
    // hold 18 obstacles, so a wanted count of 100 never cuts the plan short.
    explicit SegmentRoad(int most, int wanted, std::uint64_t seed = 1) : h(40, 1, seed) {
        *h.generator.turns = {10, 20, 30, 40, 50, 60};
        h.generator.maxObstacles = most;
        h.generator.obstaclesCount = wanted;
        h.generator.safeRoadStartEnd = {2, 4};
        h.generator.turnOffset = 1;
    }
    // Counts obstacles by the first corner beyond each block: block 13 lies before corner 20 and
    // goes to index 1. The blocks must lie before the last corner, 60, since the index is used as
    // it comes.
    std::vector<int> PerSegment() const {
        std::vector<int> counts(h.generator.turns->size(), 0);
        for (const int block : *h.generator.obstacles) {
            const auto& turns = *h.generator.turns;
            const auto segment =
                std::upper_bound(turns.begin(), turns.end(), block) - turns.begin();
            ++counts[static_cast<std::size_t>(segment)];
        }
        return counts;
    }
    Harness h;
};

TEST(PerSegmentObstacles, OneAtMostAlternatesStartingWithNone) {
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        SegmentRoad road(1, 100, seed);
        road.h.generator.CreateObstacles();
        EXPECT_EQ(road.PerSegment(), (std::vector<int>{0, 1, 0, 1, 0, 1}));
        EXPECT_EQ(road.h.generator.obstacleTypes->size(), 3U);
        // The list of obstacles is logged when the wanted count is reached; here three of 100 are
        // placed, so the log stays empty.
        EXPECT_TRUE(road.h.log.Lines().empty());
    }
}

TEST(PerSegmentObstacles, PlansAreAscendingOffTheCornersWithOneKindPerSegment) {
    for (const int most : {1, 2, 3}) {
        for (std::uint64_t seed = 0; seed < 200; ++seed) {
            SegmentRoad road(most, 100, seed);
            road.h.generator.CreateObstacles();
            const auto& obstacles = *road.h.generator.obstacles;
            const auto& kinds = *road.h.generator.obstacleTypes;
            const auto& turns = *road.h.generator.turns;
            // The kinds are read by obstacle index below, so the two lists must match in size
            // first.
            ASSERT_EQ(kinds.size(), obstacles.size());
            ASSERT_TRUE(std::is_sorted(obstacles.begin(), obstacles.end()));
            // On a sorted list equal neighbours are the only possible duplicates, so this proves
            // that no block is used twice.
            ASSERT_EQ(std::adjacent_find(obstacles.begin(), obstacles.end()), obstacles.end());
            for (std::size_t i = 0; i < obstacles.size(); ++i) {
                ASSERT_EQ(std::count(turns.begin(), turns.end(), obstacles[i]), 0);
                // safeRoadStartEnd.x is 2, so block 3 is the first that may carry an obstacle.
                ASSERT_GE(obstacles[i], 3);
                // Two blocks with the same next corner lie in one segment and must share a kind.
                if (i > 0 && *std::upper_bound(turns.begin(), turns.end(), obstacles[i - 1]) ==
                                 *std::upper_bound(turns.begin(), turns.end(), obstacles[i])) {
                    ASSERT_EQ(kinds[i - 1], kinds[i]);
                }
            }
            for (const int count : road.PerSegment()) {
                ASSERT_LE(count, most);
            }
        }
    }
}

TEST(PerSegmentObstacles, StopsAtTheWantedCountAndListsThemOnce) {
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        SegmentRoad road(3, 4, seed);
        road.h.generator.CreateObstacles();
        const auto& obstacles = *road.h.generator.obstacles;
        ASSERT_EQ(obstacles.size(), 4U);
        std::string expected = "obstacles = {";
        // Each block is followed by a comma and a space, the last one too: blocks 4 and 7 would
        // read "obstacles = {4, 7, }".
        for (const int block : obstacles) {
            expected += std::to_string(block) + ", ";
        }
        expected += "}";
        ASSERT_EQ(road.h.log.Lines().size(), 1U);
        EXPECT_EQ(road.h.log.Lines()[0], (LogLine{LogLevel::Info, expected}));
    }
}

TEST(PerSegmentObstacles, ObstacleLineEndsInTheLastBlockAndABrace) {
    SegmentRoad road(3, 1, 5);
    road.h.generator.CreateObstacles();
    ASSERT_EQ(road.h.generator.obstacles->size(), 1U);
    EXPECT_EQ(road.h.log.Lines()[0].text,
              "obstacles = {" + std::to_string(road.h.generator.obstacles->front()) + ", }");
}

TEST(PerSegmentObstacles, NoneWantedMeansNoneAndNothingLogged) {
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        // Level 1, stage 1 wants zero obstacles, and the whole stage is generated to show that no
        // other step writes to the log either.
        Harness h(1, 1, seed);
        h.generator.GenerateStage();
        EXPECT_TRUE(h.generator.obstacles->empty());
        EXPECT_TRUE(h.generator.obstacleTypes->empty());
        EXPECT_TRUE(h.log.Lines().empty());
    }
}

// Reduces the rings to the set of segments that hold one, so several in a segment count once, then
// looks for an index whose successor is also present. Segments 1 and 3 pass as separate; 2 and 3
// do not.
bool HasRingsOnNeighbouringSegments(const SegmentRoad& road) {
    const auto& turns = *road.h.generator.turns;
    const auto& obstacles = *road.h.generator.obstacles;
    std::set<long> ringSegments;
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        if ((*road.h.generator.obstacleTypes)[i] == RING) {
            ringSegments.insert(std::upper_bound(turns.begin(), turns.end(), obstacles[i]) -
                                turns.begin());
        }
    }
    return std::any_of(ringSegments.begin(), ringSegments.end(),
                       [&](long s) { return ringSegments.count(s + 1) != 0; });
}

TEST(PerSegmentObstacles, NoRingsOnNeighbouringSegments) {
    bool sawRing = false;
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        SegmentRoad road(3, 100, seed);
        // An empty list lifts the level limit, so both RING and SPIKES can be drawn and a redraw
        // can find another kind.
        road.h.generator.obstacleTypeFirstLevels = {};
        road.h.generator.obstacleOrder = {RING, SPIKES};
        road.h.generator.obstaclePrefabCount = 2;
        road.h.generator.CreateObstacles();
        sawRing = sawRing || std::count(road.h.generator.obstacleTypes->begin(),
                                        road.h.generator.obstacleTypes->end(), RING) > 0;
        EXPECT_FALSE(HasRingsOnNeighbouringSegments(road)) << "seed " << seed;
        // This line is logged when the redraws run out, which must not happen while SPIKES can
        // still be drawn.
        EXPECT_EQ(road.h.log.Count("Да как так"), 0);
    }
    // Without a single ring in all the runs the checks above would pass without testing anything.
    EXPECT_TRUE(sawRing);
}

// With rings only, every redraw gives a ring: after fifty the planner gives up and says so.
TEST(PerSegmentObstacles, ExhaustedRingRedrawsAreLoggedAndAccepted) {
    SegmentRoad road(3, 100, 8);
    road.h.generator.obstacleTypeFirstLevels = {};
    road.h.generator.obstacleOrder = {RING};
    road.h.generator.obstaclePrefabCount = 1;
    road.h.generator.CreateObstacles();
    const auto counts = road.PerSegment();
    int expectedLines = 0;
    for (std::size_t i = 1; i < counts.size(); ++i) {
        // One line is expected for each filled segment whose direct predecessor is filled too.
        // Counts of 2, 1, 0, 1, 3, 0 would give two lines, for indexes 1 and 4; an empty segment
        // breaks the chain.
        expectedLines += counts[i] > 0 && counts[i - 1] > 0 ? 1 : 0;
    }
    // The fixed seed must produce at least one such pair, or the case would not be exercised.
    ASSERT_GT(expectedLines, 0);
    EXPECT_EQ(road.h.log.Count("Да как так"), expectedLines);
    EXPECT_TRUE(HasRingsOnNeighbouringSegments(road));
    for (const OBSTACLE_TYPES kind : *road.h.generator.obstacleTypes) {
        EXPECT_EQ(kind, RING);
    }
}

TEST(PerSliceObstacles, OneSliceGivesOneObstacleAndNoKinds) {
    std::set<int> seen;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        Harness h(40, 1, seed);
        *h.generator.turns = {6, 12, 18};
        h.generator.obstaclesOnTheRoad = 0;
        // In this mode difficulty is the number of slices, so the whole road up to block 18 forms
        // one.
        h.generator.difficulty = 1;
        h.generator.CreateObstacles();
        ASSERT_EQ(h.generator.obstacles->size(), 1U);
        seen.insert(h.generator.obstacles->front());
        EXPECT_TRUE(h.generator.obstacleTypes->empty());
        EXPECT_TRUE(h.log.Lines().empty());
    }
    // safeRoadStartEnd.x is 3: the first block that may carry one is 4, the last corner is 18.
    EXPECT_EQ(*seen.begin(), 4);
    EXPECT_EQ(*seen.rbegin(), 17);
}

TEST(PerSliceObstacles, LaterSlicesKeepTheirDistanceAndAvoidCorners) {
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        Harness h(40, 1, seed);
        *h.generator.turns = {5, 11, 16, 22, 27, 33, 40};
        h.generator.obstaclesOnTheRoad = 0;
        h.generator.difficulty = 4;
        h.generator.minimalDistanceBetweenObstacles = 2;
        h.generator.CreateObstacles();
        const auto& obstacles = *h.generator.obstacles;
        const auto& turns = *h.generator.turns;
        ASSERT_GE(obstacles.size(), 1U);
        ASSERT_LE(obstacles.size(), 4U);
        // Starts at the second obstacle: the spacing, corner and range rules below are checked for
        // later slices, not for the first obstacle.
        for (std::size_t i = 1; i < obstacles.size(); ++i) {
            // A minimal distance of 2 leaves two free blocks between neighbours, so their numbers
            // differ by at least 3.
            ASSERT_GE(obstacles[i] - obstacles[i - 1], 3);
            ASSERT_EQ(std::count(turns.begin(), turns.end(), obstacles[i]), 0);
            // Forty blocks in four slices make ten each, so nothing after the first slice may lie
            // below 10.
            ASSERT_GE(obstacles[i], 10);
            ASSERT_LT(obstacles[i], 40);
        }
        EXPECT_TRUE(h.generator.obstacleTypes->empty());
    }
}

TEST(Obstacles, WholeStagesInBothModes) {
    for (const int mode : {0, 1}) {
        for (std::uint64_t seed = 0; seed < 40; ++seed) {
            Harness h(25, 2, seed);
            h.generator.obstaclesOnTheRoad = mode;
            h.generator.GenerateStage();
            const auto& obstacles = *h.generator.obstacles;
            EXPECT_FALSE(obstacles.empty());
            // Also holds for a plan that ended early, whose obstacles are cut back along with its
            // turns.
            EXPECT_LE(obstacles.back(), h.generator.turns->back());
            if (mode == 0) {
                EXPECT_LE(static_cast<int>(obstacles.size()), h.generator.difficulty);
                EXPECT_TRUE(h.generator.obstacleTypes->empty());
            } else {
                EXPECT_LE(static_cast<int>(obstacles.size()), h.generator.obstaclesCount);
                // Cutting a plan shortens the obstacles but keeps the kinds, so there may be more
                // kinds than obstacles, never fewer.
                EXPECT_GE(h.generator.obstacleTypes->size(), obstacles.size());
            }
        }
    }
}

}  // namespace
}  // namespace levelgen
