/*
 * Covers how the generator validates its settings: playable ones pass without a log line, while
 * harmful ones are reported as errors and replaced in place. A table spoils one setting at a time
 * and checks the repaired value and the exact message. The last tests run whole generations on bad
 * or oversized settings and expect a plan all the same.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GeneratorHarness.hpp"

namespace levelgen {
namespace {

using testing::Harness;

TEST(CheckSettings, PlayableSettingsPassSilently) {
    Harness h;
    EXPECT_TRUE(h.generator.CheckSettings());
    EXPECT_TRUE(h.log.Lines().empty());
    h.generator.obstaclesOnTheRoad = 1;
    h.generator.difficulty = 0;  // slices only matter with obstaclesOnTheRoad 0
    EXPECT_TRUE(h.generator.CheckSettings());
}

// One row of the table: spoil changes a playable generator, repaired tells whether the replacement
// value is in place, and error is the full text of the expected line.
struct BadSetting {
    std::string name;
    std::function<void(LevelGenerator&)> spoil;
    std::function<bool(const LevelGenerator&)> repaired;
    std::string error;
};

// Each setting that would break generation is named in one error line and replaced.
TEST(CheckSettings, SettingsThatBreakGenerationAreReplacedAndNamed) {
    // A row may break just one rule, since the loop demands exactly one log line. That is why (0,
    // 5) keeps y above the repaired x of 1.
    const std::vector<BadSetting> cases = {
        {"segment below one",
         [](LevelGenerator& g) {
             g.movesToTurnMinMax = {0, 5};
         },
         [](const LevelGenerator& g) {
             return g.movesToTurnMinMax == Vector2Int{1, 5};
         },
         "LevelBuilder: movesToTurnMinMax (0, 5) has x below 1; using 1"},
        {"empty segment range",
         [](LevelGenerator& g) {
             g.movesToTurnMinMax = {4, 4};
         },
         [](const LevelGenerator& g) {
             // The replacement for y is x + 1, here 4 + 1 = 5, the smallest value above x.
             return g.movesToTurnMinMax == Vector2Int{4, 5};
         },
         "LevelBuilder: movesToTurnMinMax (4, 4) has y not above x; using 5"},
        {"negative straight end",
         [](LevelGenerator& g) {
             g.safeRoadStartEnd = {3, -2};
         },
         [](const LevelGenerator& g) {
             return g.safeRoadStartEnd == Vector2Int{3, 0};
         },
         "LevelBuilder: safeRoadStartEnd (3, -2) has a negative y; using 0"},
        {"no slices",
         [](LevelGenerator& g) {
             // Both fields are needed: difficulty is checked as a number of slices only when
             // obstaclesOnTheRoad is 0.
             g.obstaclesOnTheRoad = 0;
             g.difficulty = 0;
         },
         [](const LevelGenerator& g) { return g.difficulty == 1; },
         "LevelBuilder: difficulty 0 is below 1, the number of road slices with "
         "obstaclesOnTheRoad 0; using 1"},
        {"negative clearance", [](LevelGenerator& g) { g.closeDistance = -1; },
         [](const LevelGenerator& g) { return g.closeDistance == 0; },
         "LevelBuilder: closeDistance -1 is negative; using 0"},
        {"negative pan", [](LevelGenerator& g) { g.panSize = -3; },
         [](const LevelGenerator& g) { return g.panSize == 0; },
         "LevelBuilder: panSize -3 is negative; using 0"},
        {"huge clearance", [](LevelGenerator& g) { g.closeDistance = 2000000000; },
         [](const LevelGenerator& g) { return g.closeDistance == LevelGenerator::kSettingLimit; },
         "LevelBuilder: closeDistance = 2000000000 is beyond +-10000; using 10000"},
    };
    for (const BadSetting& c : cases) {
        // A fresh harness for each row keeps earlier repairs and log lines out of the next one.
        Harness h(30, 1, 2);
        c.spoil(h.generator);
        // False means that something had to be replaced, even though the settings are usable
        // afterwards.
        EXPECT_FALSE(h.generator.CheckSettings()) << c.name;
        EXPECT_TRUE(c.repaired(h.generator)) << c.name;
        ASSERT_EQ(h.log.Lines().size(), 1U) << c.name;
        EXPECT_EQ(h.log.Lines()[0], (LogLine{LogLevel::Error, c.error})) << c.name;
    }
}

// A generation with bad settings still ends in a usable plan, under the sanitizers too.
TEST(CheckSettings, GenerationSurvivesSpoiledSettings) {
    Harness h(INT32_MAX, 1, 5);
    // This range breaks two rules at once, x below 1 and y not above x, so the repairs have to
    // work together.
    h.generator.movesToTurnMinMax = {-3, -9};
    h.generator.safeRoadStartEnd = {-1, -1};
    h.generator.closeDistance = -4;
    // This and the turnOffset below lie beyond the limit of 10000 in size.
    h.generator.panSize = 99999;
    h.generator.turnOffset = 70000;
    h.generator.obstaclesOnTheRoad = 0;
    h.generator.difficulty = -2;
    EXPECT_GE(h.generator.GenerateStage(), 1);
    EXPECT_FALSE(h.generator.turns->empty());
    EXPECT_GT(h.log.Lines().size(), 0U);
    // The first line is an error because the settings are checked before any attempt can log a
    // retry.
    EXPECT_EQ(h.log.Lines()[0].level, LogLevel::Error);
}

TEST(CheckSettings, OversizedGridIsCappedWithAnError) {
    Harness h(INT32_MAX, 1, 5);
    // The range itself is valid, being positive and ascending, but such long segments on the
    // longest level ask for a grid larger than the cap. The side must then equal the cap exactly.
    h.generator.movesToTurnMinMax = {60, 70};
    EXPECT_GE(h.generator.GenerateStage(), 1);
    EXPECT_EQ(h.generator.points.Side(), LevelGenerator::kMaxGridSide);
    EXPECT_EQ(h.log.Lines()[0].level, LogLevel::Error);
}

}  // namespace
}  // namespace levelgen
