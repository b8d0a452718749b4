/*
 * Checks how the stored level and stage become a road length, a wanted obstacle count and a cap on
 * obstacles per segment. The tests build a fresh harness per seed, call SetLevelLimits and read
 * the generator's fields. Because the count is random, they compare extremes over many seeds or
 * replay the draws with an equally seeded generator. The last test runs GenerateStage to see that
 * a length of zero still gives a usable plan.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ostream>
#include <string>

#include "GeneratorHarness.hpp"

namespace levelgen {
namespace {

using testing::Harness;

// The expected length is log2 of the level cubed, rounded: level 3 gives log2(27) = 4.75, so 5.
// The count is then drawn between length + 1 and 1.5 times the length, here 6 to 7.5.
struct LimitsCase {
    int level;
    int levelLength;
    int fewestObstacles;
    int mostObstacles;
    int maxObstacles;
};

// GoogleTest finds this overload through the argument's namespace and uses it to print the
// parameter in failure messages.
void PrintTo(const LimitsCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class LevelLimits : public ::testing::TestWithParam<LimitsCase> {};

// The obstacle count is a rounded float draw: its lower end is always reached; an upper end made
// by rounding a half upwards needs an exact draw, so the draws may stop one short of it.
TEST_P(LevelLimits, LengthAndObstacleRangeFollowTheLevel) {
    const LimitsCase c = GetParam();
    int fewest = INT_MAX;
    int most = INT_MIN;
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        Harness h(c.level, 1, seed);
        h.generator.SetLevelLimits();
        ASSERT_EQ(h.generator.levelLength, c.levelLength);
        ASSERT_EQ(h.generator.maxObstacles, c.maxObstacles);
        fewest = std::min(fewest, h.generator.obstaclesCount);
        most = std::max(most, h.generator.obstaclesCount);
    }
    EXPECT_EQ(fewest, c.fewestObstacles);
    EXPECT_LE(most, c.mostObstacles);
    // For length 5 the top of the range is 7.5, which rounds to the even 8, while a draw just
    // below it gives 7; both must pass.
    EXPECT_GE(most, c.mostObstacles - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelLimits,
    ::testing::Values(
        LimitsCase{2, 3, 4, 4, 1}, LimitsCase{3, 5, 6, 8, 1}, LimitsCase{4, 6, 7, 9, 1},
        LimitsCase{5, 7, 8, 10, 1}, LimitsCase{6, 8, 9, 12, 1}, LimitsCase{7, 8, 9, 12, 1},
        LimitsCase{8, 9, 10, 14, 1}, LimitsCase{9, 10, 11, 15, 1}, LimitsCase{10, 10, 11, 15, 1},
        LimitsCase{11, 10, 11, 15, 2}, LimitsCase{12, 11, 12, 16, 2}, LimitsCase{14, 11, 12, 16, 2},
        LimitsCase{15, 12, 13, 18, 2}, LimitsCase{16, 12, 13, 18, 2}, LimitsCase{20, 13, 14, 20, 2},
        LimitsCase{30, 15, 16, 22, 2}, LimitsCase{31, 15, 16, 22, 3}, LimitsCase{50, 17, 18, 26, 3},
        LimitsCase{100, 20, 21, 30, 3}),
    [](const ::testing::TestParamInfo<LimitsCase>& info) {
        // GoogleTest needs unique names made of letters, digits and underscores, so a level may
        // appear in the table only once.
        return "level" + std::to_string(info.param.level);
    });

// From level 15 on the count is drawn twice and the second draw counts; replays depend on it.
TEST(LevelLimits, SecondDrawReplacesTheFirstFromLevelFifteen) {
    for (const int level : {14, 15, 40}) {
        for (std::uint64_t seed = 0; seed < 50; ++seed) {
            Harness h(level, 1, seed);
            h.generator.SetLevelLimits();
            const int length = h.generator.levelLength;
            // Starts from the same state as the harness's generator, so the replay holds only
            // while nothing draws before SetLevelLimits.
            engine::Random replay(seed);
            const auto draw = [&] {
                return static_cast<int>(std::nearbyint(replay.Float(
                    static_cast<float>(length + 1), 1.5F * static_cast<float>(length))));
            };
            const int first = draw();
            // The first value has to be drawn even where it is discarded, since it moves the
            // random state on.
            const int expected = level >= 15 ? draw() : first;
            ASSERT_EQ(h.generator.obstaclesCount, expected)
                << "level " << level << " seed " << seed;
            // Equal next values show that both sides used the same number of draws; one draw more
            // or less would shift everything generated afterwards.
            ASSERT_EQ(h.random.NextU32(), replay.NextU32()) << "draws used, level " << level;
        }
    }
}

struct FirstLevelCase {
    int stage;
    int levelLength;
    int fewestObstacles;
    int mostObstacles;
};

TEST(LevelLimits, FirstLevelStagesOverrideTheFormula) {
    // Stages 4 and 0 have no override: log2(1) gives length 0, and a draw between 1 and 0 rounds
    // to 0 or 1.
    const FirstLevelCase cases[] = {
        {1, 2, 0, 0}, {2, 1, 1, 1}, {3, 2, 2, 2}, {4, 0, 0, 1}, {0, 0, 0, 1},
    };
    for (const FirstLevelCase& c : cases) {
        for (std::uint64_t seed = 0; seed < 100; ++seed) {
            Harness h(1, c.stage, seed);
            h.generator.SetLevelLimits();
            ASSERT_EQ(h.generator.levelLength, c.levelLength) << "stage " << c.stage;
            ASSERT_GE(h.generator.obstaclesCount, c.fewestObstacles) << "stage " << c.stage;
            ASSERT_LE(h.generator.obstaclesCount, c.mostObstacles) << "stage " << c.stage;
            ASSERT_EQ(h.generator.maxObstacles, 1);
        }
    }
}

// log2 of a cube that is not positive has no integer value: such levels plan like level 1.
TEST(LevelLimits, LevelBelowOneIsPlannedAsLevelOneWithAWarning) {
    for (const int level : {0, -1, -40, INT_MIN}) {
        Harness h(level, 1, 3);
        h.generator.SetLevelLimits();
        EXPECT_EQ(h.generator.levelLength, 2) << level;
        EXPECT_EQ(h.generator.obstaclesCount, 0) << level;
        EXPECT_EQ(h.generator.maxObstacles, 1) << level;
        // Fatal on purpose, because the next check reads the first line.
        ASSERT_EQ(h.log.Lines().size(), 1U) << level;
        EXPECT_EQ(h.log.Lines()[0],
                  (LogLine{LogLevel::Warning, "SetLevelLimits: level " + std::to_string(level) +
                                                  " is below 1; using the limits of level 1"}));
    }
}

TEST(LevelLimits, AbsentLevelCountsAsZero) {
    Harness h(1, 2, 3);
    // The stage stays stored as 2, so the fallback to level 1 yields that stage's length of 1.
    h.prefs.Erase("Level");
    h.generator.SetLevelLimits();
    EXPECT_EQ(h.generator.levelLength, 1);
    EXPECT_EQ(h.log.Count("SetLevelLimits: level 0 is below 1; using the limits of level 1"), 1);
}

// Level 1 beyond its third stage has length 0 but still one turn and a straight end to hold.
TEST(LevelLimits, ZeroLengthStageGetsAGridForOneTurn) {
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        Harness h(1, 4, seed);
        const int attempts = h.generator.GenerateStage();
        ASSERT_EQ(h.generator.levelLength, 0);
        EXPECT_EQ(attempts, 1);
        EXPECT_FALSE(h.generator.levelEndedSoon);
        EXPECT_EQ(h.generator.turns->size(), 1U);
        EXPECT_EQ(h.generator.directions->size(), 1U);
        const auto& m = h.generator.movesToTurnMinMax;
        // With the playable settings this is 2 * (7 + 4) = 22: the longest segment bound and the
        // straight end, counted for one turn although the length is 0.
        EXPECT_EQ(h.generator.points.Side(), 2 * (m.y + h.generator.safeRoadStartEnd.y));
    }
}

}  // namespace
}  // namespace levelgen
