/*
 * Tests the checker that compares a generated stage plan with the generator's rules and returns
 * one message for each broken promise. A sound run from the fixture and a spread of generated
 * plans must give no messages. The table test then spoils a sound run, one case at a time, and
 * looks for the exact message. The last tests cover what a plan that ended early is allowed, and
 * how the pool of obstacle kinds grows with the level.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlanChecker.hpp"
#include "PlanFixture.hpp"

namespace roadplan {
namespace {

using levelgen::DIRECTIONS;
using levelgen::OBSTACLE_TYPES;
using testing::SoundRun;

TEST(PlanChecker, SoundPlanAndGeneratedPlansPass) {
    const GeneratorSettings settings;
    EXPECT_TRUE(FindViolations(SoundRun(), settings).empty());
    // Steps of 7 visit levels 1, 8, 15 and so on up to 197, and the remainder by 3 varies the
    // stage from 1 to 3: level 1 runs stage 2, level 8 stage 3, level 15 stage 1.
    for (int level = 1; level <= 200; level += 7) {
        const StageRun run = RunStage(settings, level, 1 + level % 3, 77);
        EXPECT_TRUE(FindViolations(run, settings).empty()) << "level " << level;
    }
}

// The change is applied to a run and settings that pass on their own, and expected must equal a
// reported message in full.
struct Spoiled {
    std::string what;
    std::function<void(StageRun&, GeneratorSettings&)> spoil;
    std::string expected;
};

// Each broken promise is caught and named.
TEST(PlanChecker, EveryBrokenPromiseIsReported) {
    // Gaps count from the previous turn, and the first from block 0. A turn moved to 6 after one
    // at 4 gives a gap of 2, while a first turn at 7 fails because the upper bound of [3, 7) is
    // excluded.
    const std::vector<Spoiled> cases = {
        {"short gap", [](StageRun& r, GeneratorSettings&) { (*r.plan.turns)[1] = 6; },
         "turn 1 at block 6 is 2 blocks on, outside [3, 7)"},
        {"late first turn",
         [](StageRun& r, GeneratorSettings&) {
             *r.plan.turns = {7, 11, 15, 19};
         },
         "turn 0 at block 7 is 7 blocks on, outside [3, 7)"},
        {"too few turns", [](StageRun& r, GeneratorSettings&) { r.levelLength = 5; },
         "4 turns for levelLength 5"},
        {"missing direction",
         [](StageRun& r, GeneratorSettings&) { r.plan.directions->pop_back(); },
         "3 directions for 4 turns"},
        {"reversal",
         [](StageRun& r, GeneratorSettings&) { (*r.plan.directions)[1] = DIRECTIONS::RIGHT_DOWN; },
         "direction 1 RIGHT_DOWN after LEFT"},
        {"broken alternation",
         [](StageRun& r, GeneratorSettings& s) {
             s.twoOrFourDirections = true;
             *r.plan.directions = {DIRECTIONS::LEFT, DIRECTIONS::LEFT_DOWN, DIRECTIONS::LEFT,
                                   DIRECTIONS::RIGHT};
             *r.plan.turns = {4, 8, 10, 14};
         },
         "direction 1 breaks the LEFT, RIGHT alternation"},
        {"loop",
         [](StageRun& r, GeneratorSettings&) {
             *r.plan.turns = {3, 6, 9, 12};
             *r.plan.directions = {DIRECTIONS::RIGHT_DOWN, DIRECTIONS::LEFT_DOWN, DIRECTIONS::LEFT,
                                   DIRECTIONS::RIGHT};
             // Turns three blocks apart make legs of equal length: LEFT undoes RIGHT_DOWN,
             // LEFT_DOWN undoes the leg before the first turn, and the road is back at (0, 0). The
             // old obstacles were placed for other turns, so they go, and the kinds go with them
             // because the two counts must agree.
             r.plan.obstacles->clear();
             r.plan.obstacleTypes->clear();
         },
         "the road visits cell (0, 0) twice"},
        {"obstacle on a corner",
         [](StageRun& r, GeneratorSettings&) { (*r.plan.obstacles)[1] = 8; },
         "obstacle on corner block 8"},
        {"descending obstacles",
         [](StageRun& r, GeneratorSettings&) {
             *r.plan.obstacles = {5, 3, 13};
         },
         "obstacle 3 follows 5"},
        {"too many obstacles", [](StageRun& r, GeneratorSettings&) { r.obstaclesCount = 2; },
         "3 obstacles, more than obstaclesCount 2"},
        {"kind missing", [](StageRun& r, GeneratorSettings&) { r.plan.obstacleTypes->pop_back(); },
         "2 kinds for 3 obstacles"},
        {"locked kind", [](StageRun& r, GeneratorSettings&) { r.level = 3; },
         "RING is not unlocked at level 3"},
        {"mixed segment",
         [](StageRun& r, GeneratorSettings&) {
             *r.plan.obstacles = {5, 6, 13};
         },
         "segment 1 mixes kinds"},
        {"rings in a row",
         [](StageRun& r, GeneratorSettings&) {
             *r.plan.obstacleTypes = {OBSTACLE_TYPES::SPIKES, OBSTACLE_TYPES::RING,
                                      OBSTACLE_TYPES::RING};
         },
         "RING on segments 2 and 3"},
        {"kinds in per-slice mode",
         [](StageRun&, GeneratorSettings& s) { s.obstaclesOnTheRoad = 0; },
         "per-slice mode drew kinds"},
    };
    for (const Spoiled& c : cases) {
        // A new run and new settings for each case keep one change from showing up in the next.
        StageRun run = SoundRun();
        GeneratorSettings settings;
        c.spoil(run, settings);
        const std::vector<std::string> found = FindViolations(run, settings);
        // One change can break several rules, so the message may stand anywhere in the list; on
        // failure the first one found is printed.
        EXPECT_NE(std::find(found.begin(), found.end(), c.expected), found.end())
            << c.what << ": got " << (found.empty() ? std::string("nothing") : found.front());
    }
}

TEST(PlanChecker, CutShortPlansKeepTheirDroppedKindsAndMayRepeatRingsAfterTheRedrawLine) {
    StageRun run = SoundRun();
    run.plan.levelEndedSoon = true;
    run.plan.directions->pop_back();
    run.plan.obstacleTypes->push_back(OBSTACLE_TYPES::KNIFES);
    // Four turns for a length of 6, three directions for four turns and four kinds for three
    // obstacles would each be reported in a full plan, but levelEndedSoon allows them.
    run.levelLength = 6;
    *run.plan.obstacleTypes = {OBSTACLE_TYPES::SPIKES, OBSTACLE_TYPES::RING, OBSTACLE_TYPES::RING,
                               OBSTACLE_TYPES::KNIFES};
    // With this line in the log, RING on segments 2 and 3 is accepted, though the table above
    // expects a report for the same pair.
    run.log.push_back({levelgen::LogLevel::Info, "Да как так"});
    const std::vector<std::string> found = FindViolations(run, GeneratorSettings{});
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(found.empty()) << found.front();
}

TEST(PlanChecker, KindPoolFollowsTheFirstLevels) {
    const GeneratorSettings settings;
    EXPECT_EQ(KindPool(settings, 0), (std::vector<OBSTACLE_TYPES>{OBSTACLE_TYPES::MOVING_BLOCK}));
    EXPECT_EQ(KindPool(settings, 1), (std::vector<OBSTACLE_TYPES>{OBSTACLE_TYPES::MOVING_BLOCK}));
    EXPECT_EQ(KindPool(settings, 4).size(), 3U);
    EXPECT_EQ(KindPool(settings, 12).size(), 7U);
    GeneratorSettings shortOrder;
    shortOrder.obstacleOrder = {OBSTACLE_TYPES::PRESS};
    // Level 2 draws from two kinds, but this order holds one, so the second place is filled with
    // NONE.
    EXPECT_EQ(KindPool(shortOrder, 2),
              (std::vector<OBSTACLE_TYPES>{OBSTACLE_TYPES::PRESS, OBSTACLE_TYPES::NONE}));
}

}  // namespace
}  // namespace roadplan
