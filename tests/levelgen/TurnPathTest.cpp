/*
 * Checks how the road is bent: where corners fall, which heading follows each one, and that the
 * road never crosses itself. Whole-stage tests look at finished plans over many seeds, while the
 * Corner fixture sets up one corner on a marked grid to test single steps. In these steps
 * AddPoints marks a segment and moves to its corner, then Turn picks a heading through RandomTurn,
 * which asks CheckDirection whether the band of cells ahead is free. The final tests cover cutting
 * failed plans, measuring length and sharing the lists.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "GeneratorHarness.hpp"
#include "levelgen/RoadCells.hpp"

namespace levelgen {
namespace {

using enum DIRECTIONS;
using testing::Harness;

// Compares grid vectors, because the names mislead: RIGHT is +y, LEFT is -x, RIGHT_DOWN is +x and
// LEFT_DOWN is -y, so RIGHT and LEFT are at right angles. The checks for non-zero vectors are
// needed since a zero vector has a dot product of 0 with everything.
bool AtRightAngles(DIRECTIONS a, DIRECTIONS b) {
    const Vector2Int u = LevelGenerator::GetVector2FromDirection(a);
    const Vector2Int v = LevelGenerator::GetVector2FromDirection(b);
    return u.x * v.x + u.y * v.y == 0 && (u.x != 0 || u.y != 0) && (v.x != 0 || v.y != 0);
}

// What every finished plan promises, whatever the seed: corners within the segment range, one
// heading per corner at right angles to the one before, and a road that never meets itself.
TEST(TurnPath, EveryPlanKeepsItsPromises) {
    for (int level = 1; level <= 60; level += 3) {
        for (std::uint64_t seed = 0; seed < 25; ++seed) {
            Harness h(level, 1 + static_cast<int>(seed % 3), seed);
            h.generator.GenerateStage();
            const LevelGenerator& g = h.generator;
            const auto& turns = *g.turns;
            const auto& directions = *g.directions;
            ASSERT_FALSE(turns.empty());
            // The first segment is measured from block 0. With the range {3, 7} each segment has 3
            // to 6 blocks, the upper bound being excluded.
            int previous = 0;
            for (const int turn : turns) {
                ASSERT_GE(turn - previous, g.movesToTurnMinMax.x);
                ASSERT_LT(turn - previous, g.movesToTurnMinMax.y);
                previous = turn;
            }
            // A plan that ended early keeps the corner at which no heading was found, so it has
            // one turn more than it has directions.
            ASSERT_EQ(directions.size() + (g.levelEndedSoon ? 1 : 0), turns.size());
            if (!g.levelEndedSoon) {
                ASSERT_EQ(static_cast<int>(turns.size()), std::max(g.levelLength, 1));
            }
            // The road sets out heading RIGHT, so the first turn is checked against that.
            DIRECTIONS heading = RIGHT;
            for (const DIRECTIONS next : directions) {
                ASSERT_TRUE(AtRightAngles(heading, next)) << "level " << level << " seed " << seed;
                heading = next;
            }
            const auto cells = RoadCells(g.Plan(), g.safeRoadStartEnd.y);
            std::set<std::pair<int, int>> seen;
            for (const Vector2Int cell : cells) {
                // Inserting a cell already in the set returns false, which means the road, its
                // straight end included, meets itself.
                ASSERT_TRUE(seen.insert({cell.x, cell.y}).second)
                    << "level " << level << " seed " << seed << " revisits " << cell.x << ","
                    << cell.y;
            }
        }
    }
}

TEST(TurnPath, FixedSegmentLengthGivesEveryThirdBlock) {
    Harness h(100, 1, 9);
    // The upper bound is excluded, so every segment is 3 blocks long; level 100 has 20 turns,
    // giving 3, 6, up to 60.
    h.generator.movesToTurnMinMax = {3, 4};
    h.generator.GenerateStage();
    std::vector<int> expected;
    for (int i = 1; i <= 20; ++i) {
        expected.push_back(3 * i);
    }
    EXPECT_EQ(*h.generator.turns, expected);
}

std::vector<DIRECTIONS> Alternating(std::size_t count) {
    std::vector<DIRECTIONS> out;
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(i % 2 == 0 ? LEFT : RIGHT);
    }
    return out;
}

TEST(TurnPath, TwoDirectionModeAlternatesAndSucceedsAtOnce) {
    for (const int level : {1, 2, 7, 30, 150}) {
        for (std::uint64_t seed = 0; seed < 10; ++seed) {
            Harness h(level, 1, seed);
            h.generator.twoOrFourDirections = true;
            // A distance this wide would block many corners if this mode looked for free cells;
            // success on the first attempt shows that it does not.
            h.generator.closeDistance = 9;
            EXPECT_EQ(h.generator.GenerateStage(), 1);
            EXPECT_EQ(*h.generator.directions, Alternating(h.generator.turns->size()));
            EXPECT_EQ(h.log.Count("Another build try"), 0);
        }
    }
}

// A single turn alternates even in four-direction mode.
TEST(TurnPath, SingleTurnOfTheSecondStageAlwaysGoesLeft) {
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        Harness h(1, 2, seed);
        EXPECT_EQ(h.generator.GenerateStage(), 1);
        EXPECT_EQ(*h.generator.directions, (std::vector<DIRECTIONS>{LEFT}));
    }
}

TEST(TurnPath, FirstStageOfTwoDirectionModeTurnsLeftThenRight) {
    Harness h(1, 1, 4);
    h.generator.twoOrFourDirections = true;
    h.generator.GenerateStage();
    EXPECT_EQ(*h.generator.directions, (std::vector<DIRECTIONS>{LEFT, RIGHT}));
}

// A generator poised at its corner cell (20, 20), heading RIGHT, with the given turns.
struct Corner {
    // The index picks the corner under test: with a single turn, index 0 is the last corner; with
    // more, it is one that has a following segment. Callers may change h before asking for a
    // heading.
    explicit Corner(std::vector<int> turnList, int currentTurn = 0) {
        h.generator.closeDistance = 1;
        h.generator.panSize = 2;
        h.generator.safeRoadStartEnd = {3, 4};
        *h.generator.turns = std::move(turnList);
        h.generator.currentTurnNumber = currentTurn;
        h.generator.points.Reset(40);
        h.generator.prevPoint = {20, 20};
    }
    // Clears the grid and marks a single cell, so each case depends on that cell alone. The offset
    // is in grid axes: for RIGHT, y runs ahead and x to the side.
    bool FreeWith(Vector2Int offset, DIRECTIONS direction = RIGHT) {
        h.generator.points.Reset(40);
        h.generator.points.Mark(h.generator.prevPoint + offset);
        return h.generator.CheckDirection(direction);
    }
    Harness h;
};

struct BandCase {
    Vector2Int offset;
    bool free;
};

// The last corner keeps panSize + 1 = 3 cells to each side over safeRoadStartEnd.y + 3 = 7 rows,
// although closeDistance is 1.
TEST(CheckDirection, LastTurnBandIsWideEnoughForThePan) {
    Corner corner({5});
    // The rows start one cell ahead, so a mark on the corner itself or behind it does not block.
    // Sideways 3 is still inside and 4 is not; ahead, 7 is inside and 8 is not.
    const BandCase cases[] = {
        {{0, 1}, false}, {{3, 7}, false}, {{-3, 7}, false}, {{-3, 1}, false}, {{4, 1}, true},
        {{-4, 4}, true}, {{0, 8}, true},  {{0, 0}, true},   {{2, -1}, true},
    };
    for (const BandCase& c : cases) {
        EXPECT_EQ(corner.FreeWith(c.offset), c.free) << c.offset.x << "," << c.offset.y;
    }
}

// A middle corner looks along the next segment plus closeDistance, closeDistance to each side.
TEST(CheckDirection, MiddleTurnBandFollowsTheNextSegment) {
    // The next segment has 9 - 5 = 4 blocks, and closeDistance 1 makes 5 rows with one cell to
    // each side.
    Corner corner({5, 9, 14});
    const BandCase cases[] = {
        {{1, 5}, false}, {{-1, 5}, false}, {{0, 1}, false},
        {{2, 1}, true},  {{0, 6}, true},   {{-2, 3}, true},
    };
    for (const BandCase& c : cases) {
        EXPECT_EQ(corner.FreeWith(c.offset), c.free) << c.offset.x << "," << c.offset.y;
    }
    // Turned towards RIGHT_DOWN the rows run along +x and the band spreads along y.
    EXPECT_FALSE(corner.FreeWith({5, -1}, RIGHT_DOWN));
    EXPECT_TRUE(corner.FreeWith({5, -2}, RIGHT_DOWN));
}

TEST(CheckDirection, BandPastTheGridEdgeCountsOnlyTheCellsInside) {
    Corner corner({5});
    corner.h.generator.prevPoint = {38, 20};
    // From x = 38 on a grid of side 40 just one row, x = 39, lies inside. The rows beyond the edge
    // do not block, but a mark at (39, 22) does.
    EXPECT_TRUE(corner.FreeWith({0, 0}, RIGHT_DOWN));
    EXPECT_FALSE(corner.FreeWith({1, 2}, RIGHT_DOWN));
}

TEST(CheckDirection, NoRowsMeansFree) {
    Corner corner({5, 6});
    // The next segment is 1 block long, and 1 - 1 leaves no rows, so even a mark directly ahead is
    // not seen.
    corner.h.generator.closeDistance = -1;
    EXPECT_TRUE(corner.FreeWith({0, 1}));
}

TEST(RandomTurn, TriesTheOtherCandidateWhenTheDrawnOneIsBlocked) {
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        Corner corner({5, 9});
        corner.h.random.Seed(seed);
        // Two cells ahead of LEFT, within its five rows, and behind RIGHT_DOWN. Whichever
        // candidate is drawn first, the result must be the same for all seeds.
        corner.h.generator.points.Mark({18, 20});  // ahead to the LEFT (-x)
        EXPECT_EQ(corner.h.generator.RandomTurn(RIGHT), RIGHT_DOWN);
        // The earlier mark stays, so now both candidates are blocked: this cell is three ahead of
        // RIGHT_DOWN and one to the side.
        corner.h.generator.points.Mark({23, 21});  // and ahead to the RIGHT_DOWN (+x)
        EXPECT_EQ(corner.h.generator.RandomTurn(RIGHT), NONE);
    }
}

TEST(RandomTurn, DrawsAmongTheTwoHeadingsAtRightAngles) {
    for (const DIRECTIONS current : {RIGHT, LEFT, LEFT_DOWN, RIGHT_DOWN}) {
        std::set<DIRECTIONS> seen;
        for (std::uint64_t seed = 0; seed < 40; ++seed) {
            // A fresh corner has no marks, so both candidates are free and the seed alone decides.
            Corner corner({5, 9});
            corner.h.random.Seed(seed);
            const DIRECTIONS d = corner.h.generator.RandomTurn(current);
            EXPECT_TRUE(AtRightAngles(current, d));
            seen.insert(d);
        }
        EXPECT_EQ(seen.size(), 2U);
    }
}

// A spiralling road is turned the other way round without a draw, and only into free cells.
TEST(RandomTurn, DeadlockAnswerIsCheckedButNotDrawn) {
    Corner corner({5, 9});
    for (const DIRECTIONS move : {RIGHT, RIGHT_DOWN, LEFT_DOWN, LEFT}) {
        corner.h.generator.lastFourMoves.Update(move);
    }
    // A copy of the random state; equal next values at the end prove that neither call drew
    // anything.
    engine::Random before = corner.h.random;
    corner.h.generator.points.Mark({20, 21});  // ahead of the other candidate, RIGHT
    EXPECT_EQ(corner.h.generator.RandomTurn(LEFT), LEFT_DOWN);
    corner.h.generator.points.Mark({20, 19});  // right ahead of the forced LEFT_DOWN
    EXPECT_EQ(corner.h.generator.RandomTurn(LEFT), NONE);
    EXPECT_EQ(corner.h.random.NextU32(), before.NextU32());
}

// Found by `roadplan --check`: the forced turn of a spiralling road used to lay the straight end
// across the start of the road.
TEST(RandomTurn, ForcedTurnNeverCrossesTheRoad) {
    Harness h(14, 3, 414);
    h.generator.GenerateStage();
    const auto cells = RoadCells(h.generator.Plan(), h.generator.safeRoadStartEnd.y);
    std::set<std::pair<int, int>> seen;
    for (const Vector2Int cell : cells) {
        EXPECT_TRUE(seen.insert({cell.x, cell.y}).second) << cell.x << "," << cell.y;
    }
}

TEST(Turn, FailureKeepsTheHeading) {
    Corner corner({5, 9});
    corner.h.generator.curTurnDirection = RIGHT;
    corner.h.generator.points.Mark({18, 20});
    corner.h.generator.points.Mark({23, 21});
    EXPECT_FALSE(corner.h.generator.Turn());
    EXPECT_EQ(corner.h.generator.curTurnDirection, RIGHT);
    corner.h.generator.twoOrFourDirections = true;
    // The marks that just blocked both candidates are still there, but the two-direction mode
    // alternates without regard to them.
    EXPECT_TRUE(corner.h.generator.Turn());
    EXPECT_EQ(corner.h.generator.curTurnDirection, LEFT);
    corner.h.generator.curTurnDirection = LEFT_DOWN;
    // LEFT_DOWN has no counterpart in this mode, so there is nothing to alternate to and the turn
    // fails.
    EXPECT_FALSE(corner.h.generator.Turn());
}

TEST(AddPoints, MarksTheSegmentUpToButNotIncludingTheCorner) {
    Corner corner({3, 5});
    corner.h.generator.points.Reset(40);
    corner.h.generator.AddPoints();
    // Three blocks from (20, 20) mark y = 20 to 22 and leave the corner cell (20, 23) as the start
    // of the next segment.
    EXPECT_EQ(corner.h.generator.prevPoint, (Vector2Int{20, 23}));
    for (int y = 20; y < 23; ++y) {
        EXPECT_TRUE(corner.h.generator.points.IsMarked({20, y}));
    }
    EXPECT_FALSE(corner.h.generator.points.IsMarked({20, 23}));
    corner.h.generator.currentTurnNumber = 1;
    corner.h.generator.curTurnDirection = LEFT;
    corner.h.generator.AddPoints();
    // The second segment has 5 - 3 = 2 blocks towards -x: it marks the corner cell and (19, 23),
    // then stops at (18, 23).
    EXPECT_EQ(corner.h.generator.prevPoint, (Vector2Int{18, 23}));
    EXPECT_TRUE(corner.h.generator.points.IsMarked({20, 23}));
    EXPECT_TRUE(corner.h.generator.points.IsMarked({19, 23}));
}

TEST(ClearOversizedLists, CutsAtTheFailingTurnAndKeepsEveryKind) {
    Harness h;
    *h.generator.turns = {3, 6, 9, 12};
    *h.generator.obstacles = {1, 4, 7, 8, 10, 11};
    *h.generator.obstacleTypes = std::vector<OBSTACLE_TYPES>(6, OBSTACLE_TYPES::SPIKES);
    *h.generator.directions = {LEFT, RIGHT};
    // The failing turn, index 2, is kept, so the road ends at block 9 and obstacles 10 and 11 go.
    // The kinds stay at six, and the kind at each remaining index still belongs to its obstacle.
    h.generator.ClearOversizedLists(2);
    EXPECT_EQ(*h.generator.turns, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(*h.generator.obstacles, (std::vector<int>{1, 4, 7, 8}));
    EXPECT_EQ(h.generator.obstacleTypes->size(), 6U);
    ASSERT_EQ(h.log.Lines().size(), 1U);
    EXPECT_EQ(h.log.Lines()[0], (LogLine{LogLevel::Info, "2"}));
}

TEST(LevelLength, CountsToTheLastCornerAndToThePan) {
    Harness h;
    *h.generator.turns = {4, 9, 13};
    h.generator.safeRoadStartEnd = {3, 5};
    EXPECT_EQ(h.generator.CountLevelLength(), 13);
    // The straight end adds safeRoadStartEnd.y to the last corner: 13 + 5 = 18.
    EXPECT_EQ(h.generator.GetLevelLengthInBlocks(), 18);
}

TEST(LevelLength, NoTurnsYetCountsZeroWithAWarning) {
    Harness h;
    h.generator.turns->clear();
    h.generator.safeRoadStartEnd = {3, 5};
    EXPECT_EQ(h.generator.GetLevelLengthInBlocks(), 5);
    EXPECT_EQ(h.log.Lines().size(), 1U);
}

// The plan hands out the generator's own lists, and a new attempt makes new ones.
TEST(StagePlan, SharesTheListsAndANewAttemptReplacesThem) {
    Harness h(10, 1, 2);
    h.generator.GenerateStage();
    const StagePlan plan = h.generator.Plan();
    // Compares addresses rather than contents: the plan shares ownership of the lists and copies
    // nothing.
    EXPECT_EQ(plan.turns.get(), h.generator.turns.get());
    EXPECT_EQ(plan.obstacleTypes.get(), h.generator.obstacleTypes.get());
    h.generator.BuildLevel();
    // The plan still holds the old lists, so their addresses cannot be reused and a difference
    // proves that new ones were made. A plan already handed out therefore survives a later attempt
    // unchanged.
    EXPECT_NE(plan.turns.get(), h.generator.turns.get());
    EXPECT_NE(plan.directions.get(), h.generator.directions.get());
    EXPECT_FALSE(plan.turns->empty());
}

}  // namespace
}  // namespace levelgen
