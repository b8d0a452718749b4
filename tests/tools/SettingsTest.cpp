/*
 * Sets generator settings from name and value text, as strings, and checks the three stages apart.
 * SetFromText parses one value and rejects bad text or unknown names, Validate judges the finished
 * combination, and SettingsToJson writes the settings out again. A value can therefore parse well
 * and still be refused later by Validate.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GeneratorSettings.hpp"
#include "UsageError.hpp"

namespace roadplan {
namespace {

using levelgen::OBSTACLE_TYPES;

// The check is a function because the settings have different types: pairs, integers, a flag and
// lists. One table can then hold them all.
struct TextCase {
    std::string name;
    std::string value;
    std::function<bool(const GeneratorSettings&)> holds;
};

TEST(Settings, EverySettingCanBeSetFromText) {
    // An empty text is a valid empty list for obstacleTypeFirstLevels, though the next test
    // requires it to fail for a pair. A closeDistance of -1 is accepted too, while obstaclePrefabs
    // refuses -1.
    const std::vector<TextCase> cases = {
        {"movesToTurnMinMax", "3,4",
         [](const auto& s) {
             return s.movesToTurnMinMax == levelgen::Vector2Int{3, 4};
         }},
        {"safeRoadStartEnd", "2,5",
         [](const auto& s) {
             return s.safeRoadStartEnd == levelgen::Vector2Int{2, 5};
         }},
        {"closeDistance", "-1", [](const auto& s) { return s.closeDistance == -1; }},
        {"panSize", "4", [](const auto& s) { return s.panSize == 4; }},
        {"twoOrFourDirections", "true", [](const auto& s) { return s.twoOrFourDirections; }},
        {"obstaclesOnTheRoad", "0", [](const auto& s) { return s.obstaclesOnTheRoad == 0; }},
        {"difficulty", "6", [](const auto& s) { return s.difficulty == 6; }},
        {"minimalDistanceBetweenObstacles", "3",
         [](const auto& s) { return s.minimalDistanceBetweenObstacles == 3; }},
        {"turnOffset", "2", [](const auto& s) { return s.turnOffset == 2; }},
        {"obstacleTypeFirstLevels", "1,3,6,9",
         [](const auto& s) {
             return s.obstacleTypeFirstLevels == std::vector<int>{1, 3, 6, 9};
         }},
        {"obstacleTypeFirstLevels", "",
         [](const auto& s) { return s.obstacleTypeFirstLevels.empty(); }},
        {"obstacleOrder", "SPIKES,MOVING_BLOCK",
         [](const auto& s) {
             return s.obstacleOrder == std::vector<OBSTACLE_TYPES>{OBSTACLE_TYPES::SPIKES,
                                                                   OBSTACLE_TYPES::MOVING_BLOCK};
         }},
        {"obstaclePrefabs", "4", [](const auto& s) { return s.obstaclePrefabs == 4; }},
    };
    for (const TextCase& c : cases) {
        // Each row starts from the defaults, so no row can pass on a value left by an earlier one.
        GeneratorSettings settings;
        SetFromText(settings, c.name, c.value);
        EXPECT_TRUE(c.holds(settings)) << c.name << "=" << c.value;
    }
}

TEST(Settings, MalformedValuesAndUnknownNamesAreRejected) {
    // Pairs need exactly two integers, and a list may not have a gap, as in 1,,3. The value
    // 99999999999 is a whole number but does not fit 32 bits, so it must be refused and not
    // wrapped.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"movesToTurnMinMax", "3"},
        {"movesToTurnMinMax", "3,4,5"},
        {"movesToTurnMinMax", "3,x"},
        {"safeRoadStartEnd", ""},
        {"closeDistance", "2.5"},
        {"closeDistance", "99999999999"},
        {"twoOrFourDirections", "yes"},
        {"obstacleTypeFirstLevels", "1,,3"},
        {"obstacleOrder", "SPIKES,KNIVES"},
        {"obstaclePrefabs", "-1"},
        {"speed", "3"},
    };
    for (const auto& [name, value] : cases) {
        GeneratorSettings settings;
        EXPECT_THROW(SetFromText(settings, name, value), UsageError) << name << "=" << value;
    }
}

TEST(Settings, ForbiddenCombinationsAreNamed) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> sets;
        std::string message;
    };
    // The bounds must differ: 5,5 fails because y has to be strictly above x. Zero difficulty is
    // refused here only together with obstaclesOnTheRoad 0, where difficulty gives the number of
    // road slices.
    const std::vector<Case> cases = {
        {{{"movesToTurnMinMax", "5,5"}},
         "invalid settings: movesToTurnMinMax (5, 5) has y not above x"},
        {{{"movesToTurnMinMax", "0,4"}},
         "invalid settings: movesToTurnMinMax (0, 4) has x below 1"},
        {{{"obstaclesOnTheRoad", "0"}, {"difficulty", "0"}},
         "invalid settings: difficulty 0 is below 1, the number of road slices with "
         "obstaclesOnTheRoad 0"},
    };
    for (const Case& c : cases) {
        GeneratorSettings settings;
        for (const auto& [name, value] : c.sets) {
            // Parsing stays outside the try block, so an error thrown here cannot be mistaken for
            // one from Validate.
            SetFromText(settings, name, value);
        }
        try {
            Validate(settings);
            ADD_FAILURE() << c.message;
        } catch (const UsageError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    // The same zero difficulty passes when obstaclesOnTheRoad keeps its default, which shows that
    // the rule concerns the pair and not difficulty alone.
    GeneratorSettings segmentMode;
    SetFromText(segmentMode, "difficulty", "0");
    EXPECT_NO_THROW(Validate(segmentMode));
}

TEST(Settings, JsonListsEverySettingUnderItsSceneName) {
    GeneratorSettings settings;
    SetFromText(settings, "obstacleOrder", "RING,PRESS");
    const auto json = SettingsToJson(settings);
    // The twelve names are those the first test sets, so a new setting needs this count raised and
    // a row added there.
    EXPECT_EQ(json.size(), 12U);
    // Untouched settings are written too, with their defaults: 3 and 7 here, and 7 prefabs below.
    EXPECT_EQ(json["movesToTurnMinMax"], nlohmann::ordered_json({3, 7}));
    EXPECT_EQ(json["obstacleOrder"], nlohmann::ordered_json({"RING", "PRESS"}));
    EXPECT_EQ(json["obstaclePrefabs"], 7);
}

}  // namespace
}  // namespace roadplan
