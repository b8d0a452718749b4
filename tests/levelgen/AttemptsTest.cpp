#include <gtest/gtest.h>

#include <optional>

#include "GeneratorHarness.hpp"

namespace levelgen {
namespace {

using testing::Harness;

// Long fixed segments on the longest road there is, with no clearance to start with: even the
// clearance of the fifth attempt leaves the road room to wind into a pocket.
void MakeCrampedRoad(LevelGenerator& generator) {
    generator.movesToTurnMinMax = {8, 9};
    generator.closeDistance = 0;
    generator.panSize = 0;
}

constexpr int kLongestLevel = 2000000000;

std::optional<std::uint64_t> FirstSeedFailingEveryAttempt() {
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        Harness h(kLongestLevel, 1, seed);
        MakeCrampedRoad(h.generator);
        h.generator.GenerateStage();
        if (h.generator.levelEndedSoon) {
            return seed;
        }
    }
    return std::nullopt;
}

TEST(Attempts, FiveFailuresLeaveTheCutShortFifthPlan) {
    const std::optional<std::uint64_t> seed = FirstSeedFailingEveryAttempt();
    ASSERT_TRUE(seed.has_value());
    Harness h(kLongestLevel, 1, *seed);
    MakeCrampedRoad(h.generator);
    EXPECT_EQ(h.generator.GenerateStage(), LevelGenerator::kBuildAttempts);
    EXPECT_EQ(h.log.Count("Another build try"), 5);
    EXPECT_EQ(h.generator.closeDistance, 5);
    EXPECT_TRUE(h.generator.levelEndedSoon);
    const auto& turns = *h.generator.turns;
    EXPECT_EQ(h.generator.directions->size() + 1, turns.size());
    EXPECT_LT(static_cast<int>(turns.size()), h.generator.levelLength);
    for (const int obstacle : *h.generator.obstacles) {
        EXPECT_LE(obstacle, turns.back());
    }
    // Every failure logs the headings placed before the failing turn, then the retry line.
    const auto& lines = h.log.Lines();
    int retries = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text == "Another build try") {
            ASSERT_GT(i, 0U);
            EXPECT_NO_THROW((void)std::stoi(lines[i - 1].text));
            ++retries;
        }
    }
    EXPECT_EQ(retries, 5);
    EXPECT_EQ(lines.back().text, "Another build try");
}

TEST(Attempts, SuccessStopsTheAttemptsAndKeepsTheClearanceRaised) {
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        Harness h(100, 1, seed);
        MakeCrampedRoad(h.generator);
        const int attempts = h.generator.GenerateStage();
        ASSERT_GE(attempts, 1);
        ASSERT_LE(attempts, LevelGenerator::kBuildAttempts);
        if (h.generator.levelEndedSoon) {
            continue;
        }
        EXPECT_EQ(h.log.Count("Another build try"), attempts - 1);
        EXPECT_EQ(h.generator.closeDistance, attempts - 1);
        EXPECT_EQ(h.generator.directions->size(), h.generator.turns->size());
    }
}

TEST(Attempts, CornerCellsOfEveryAttemptAreRecorded) {
    Harness h(kLongestLevel, 1, 0);
    MakeCrampedRoad(h.generator);
    h.generator.GenerateStage();
    EXPECT_GE(h.generator.logInt.size(), h.generator.turns->size());
    EXPECT_EQ(h.generator.logInt.back(), h.generator.prevPoint);
}

// An unbound generator (a component before its services are bound) still plans safely.
TEST(Attempts, UnboundGeneratorPlansWithoutServices) {
    LevelGenerator generator;
    testing::ApplyPlayableSettings(generator);
    EXPECT_GE(generator.GenerateStage(), 1);
    EXPECT_EQ(generator.levelLength, 0);
}

}  // namespace
}  // namespace levelgen
