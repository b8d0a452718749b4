/*
 * Writes small scene files into a temporary assets folder and checks what LoadSceneDefaults makes
 * of them. A usable LevelBuilder component gives its settings over the built-in ones, and a scene
 * without one, or no scene file, gives the built-in defaults with the reason in the source text.
 * Malformed or out-of-range content must end in a UsageError instead of quietly falling back to
 * defaults.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "SceneDefaults.hpp"
#include "UsageError.hpp"

namespace roadplan {
namespace {

namespace fs = std::filesystem;

class SceneDefaultsTest : public ::testing::Test {
protected:
    // The folder carries the test's name, so tests of this fixture do not share files. It is
    // cleared first because an interrupted run may have left a scene behind, which would spoil the
    // missing-file check.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("roadplan_scene_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
    }
    void TearDown() override { fs::remove_all(dir); }
    void WriteScene(const std::string& text) const {
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // loader opens it. A second call in one test replaces the earlier scene.
        std::ofstream(dir / "scenes" / "level.json") << text;
    }
    fs::path dir;
};

TEST_F(SceneDefaultsTest, FirstLevelBuilderAnywhereInTheTreeGivesItsSettings) {
    WriteScene(R"({"name": "level", "objects": [
        {"name": "camera", "components": [{"type": "CameraMovement"}], "children": []},
        {"name": "world", "components": [], "children": [
            {"name": "builder", "components": [
                {"type": "LevelBuilder", "movesToTurnMinMax": [2, 5], "safeRoadStartEnd": {"x": 1, "y": 6},
                 "twoOrFourDirections": true, "obstacleOrder": ["RING", "SPIKES"],
                 "obstaclePrefabs": ["templates/a.json", "templates/b.json"],
                 "groundAngle": 45.0, "ground": "templates/ground.json"}]},
            {"name": "second", "components": [{"type": "LevelBuilder", "panSize": 9}]}]}]})");
    const SceneDefaults defaults = LoadSceneDefaults(dir);
    // A pair may be written as an array, like [2, 5] here, or as an object with x and y, like the
    // safe road on the next line.
    EXPECT_EQ(defaults.settings.movesToTurnMinMax, (levelgen::Vector2Int{2, 5}));
    EXPECT_EQ(defaults.settings.safeRoadStartEnd, (levelgen::Vector2Int{1, 6}));
    EXPECT_TRUE(defaults.settings.twoOrFourDirections);
    EXPECT_EQ(defaults.settings.obstacleOrder.size(), 2U);
    // The scene lists prefab paths but the setting keeps their number, so two paths give 2.
    EXPECT_EQ(defaults.settings.obstaclePrefabs, 2);
    // The second builder's panSize of 9 must not leak in: a setting the first builder leaves out
    // keeps its built-in value.
    EXPECT_EQ(defaults.settings.panSize, GeneratorSettings{}.panSize);
    EXPECT_EQ(defaults.source, (dir / "scenes" / "level.json").string());
}

TEST_F(SceneDefaultsTest, PlaceholderSceneAndMissingFileGiveTheBuiltInDefaults) {
    WriteScene(R"({"name": "level", "objects": [{"name": "placeholder", "components": []}]})");
    EXPECT_NE(LoadSceneDefaults(dir).source.find("has no LevelBuilder"), std::string::npos);
    EXPECT_EQ(LoadSceneDefaults(dir).settings.movesToTurnMinMax, (levelgen::Vector2Int{3, 7}));
    fs::remove(dir / "scenes" / "level.json");
    EXPECT_NE(LoadSceneDefaults(dir).source.find("built-in defaults (no "), std::string::npos);
}

TEST_F(SceneDefaultsTest, MistypedSettingOrBrokenFileIsAnError) {
    WriteScene(
        R"({"objects": [{"components": [{"type": "LevelBuilder", "closeDistance": "2"}]}]})");
    try {
        LoadSceneDefaults(dir);
        // Reached only when nothing was thrown; without it an accepted file would pass the test
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const UsageError& error) {
        EXPECT_NE(std::string(error.what()).find("LevelBuilder.closeDistance: expected"),
                  std::string::npos)
            << error.what();
    }
    WriteScene(R"({"objects": [)");
    EXPECT_THROW(LoadSceneDefaults(dir), UsageError);
}

// The game refuses each of these files; roadplan must not show plans of them either.
TEST_F(SceneDefaultsTest, FilesTheGameRefusesAreRefused) {
    const auto builder = [](const std::string& settings) {
        return R"({"objects": [{"name": "b", "components": [{"type": "LevelBuilder", )" + settings +
               "}]}]}";
    };
    // Seventy wrappers put this builder 71 objects deep, past the limit of 64. The loader must
    // report the depth, not act as if the scene had no builder.
    std::string nested = R"({"name": "b", "components": [{"type": "LevelBuilder"}]})";
    for (int i = 0; i < 70; ++i) {
        nested = R"({"name": "n", "children": [)" + nested + "]}";
    }
    // The integers sit just where narrowing to 32 bits would hide the mistake: 4294967299 is 2^32
    // + 3 and would wrap to a plausible 3, and -2147483649 is one below the smallest int. The last
    // case nests brackets, not objects, so it meets the separate limit of 200.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {builder(R"("closeDistance": 1e400)"), "number overflow parsing '1e400'"},
        {builder(R"("closeDistance": 18446744073709551615)"),
         "LevelBuilder.closeDistance: expected a 32-bit integer"},
        {builder(R"("movesToTurnMinMax": [4294967299, 7])"),
         "LevelBuilder.movesToTurnMinMax: expected a 32-bit integer"},
        {builder(R"("obstacleTypeFirstLevels": [1, -2147483649])"),
         "LevelBuilder.obstacleTypeFirstLevels: expected a 32-bit integer"},
        {R"({"objects": [)" + nested + "]}", "objects nested more than 64 levels deep"},
        {R"({"objects": )" + std::string(50000, '[') + std::string(50000, ']') + "}",
         "nested more than 200 levels deep"},
    };
    for (const auto& [text, error] : cases) {
        WriteScene(text);
        try {
            LoadSceneDefaults(dir);
            // The bracket case is over 100000 characters long, so only its beginning is printed.
            ADD_FAILURE() << "accepted: " << text.substr(0, 200);
        } catch (const UsageError& thrown) {
            EXPECT_NE(std::string(thrown.what()).find(error), std::string::npos) << thrown.what();
        }
    }
}

TEST_F(SceneDefaultsTest, AComponentTypeThatIsNoTextIsSkipped) {
    WriteScene(R"({"objects": [{"name": "b", "components": [{"type": 5},
        {"type": "LevelBuilder", "panSize": 4}]}]})");
    EXPECT_EQ(LoadSceneDefaults(dir).settings.panSize, 4);
}

}  // namespace
}  // namespace roadplan
