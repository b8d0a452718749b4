/*
 * Lays out roads from known plans and checks each block, turn, obstacle and the closing pan. The
 * fixture writes a small set of scenes and bare templates to a temporary folder; a test starts a
 * game on it, usually puts a hand-made plan into ScenesSharedInfo, and steps so that LevelBuilder
 * lays the road. Pieces then lists the results in road order with the pan last, so an index into
 * that list is also the index of the road block. Later tests let the builder generate its own plan
 * and reload the scene to check the cache.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestGame.hpp"
#include "level/LevelBuilder.hpp"
#include "platform/data/SceneDump.hpp"
#include "player/PlayerMovement.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace {

using level::LevelBuilder;
using player::PlayerMovement;
using session::ScenesSharedInfo;

using levelgen::DIRECTIONS;
using levelgen::OBSTACLE_TYPES;
using testing_support::TempFolder;
using testing_support::TestGame;

// A copy of the values, so a list taken before a scene reload can still be compared after the
// objects are gone.
struct Piece {
    std::string name;
    std::string source;  // template
    engine::Vector3 position;
    float yaw;
};

// A level scene with bare templates, so the layout itself is what the tests see.
class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("scenes/build.json", R"({"scenes": ["menu", "level"]})");
        assets.Write("scenes/menu.json", R"({"name": "menu", "objects": [{"name": "Session",
            "components": [{"type": "ScenesSharedInfo", "stageCount": 3}]}]})");
        assets.Write("templates/ground.json", R"({"name": "Ground"})");
        assets.Write("templates/pan.json", R"({"name": "Pan"})");
        // The builder accepts exactly seven obstacle templates. Numbered file names let a test
        // tell from the source which kind was laid: SPIKES gives o1 and RING gives o3.
        for (int i = 0; i < 7; ++i) {
            assets.Write("templates/o" + std::to_string(i) + ".json",
                         R"({"name": "Obstacle)" + std::to_string(i) + R"("})");
        }
        WriteLevel(45, 0, 3);
    }

    // Has to run before the game is started, since the scene is read from disk then. A default
    // angle of 0 leaves groundAngle in force, and safeEnd is the number of plain blocks between
    // the last turn and the pan.
    void WriteLevel(float groundAngle, float defaultAngle, int safeEnd) {
        std::string prefabs;
        for (int i = 0; i < 7; ++i) {
            prefabs += std::string(i ? ", " : "") + "\"templates/o" + std::to_string(i) + ".json\"";
        }
        assets.Write("scenes/level.json",
                     R"({"name": "level", "objects": [
            {"name": "Builder", "components": [{"type": "LevelBuilder",
                "ground": "templates/ground.json", "pan": "templates/pan.json",
                "groundAngle": )" +
                         std::to_string(groundAngle) + R"(, "defaultAngle": )" +
                         std::to_string(defaultAngle) + R"(, "obstaclePrefabs": [)" + prefabs +
                         R"(],
                "movesToTurnMinMax": [3, 7], "safeRoadStartEnd": [3, )" +
                         std::to_string(safeEnd) + R"(], "closeDistance": 2, "panSize": 2,
                "obstaclesOnTheRoad": 1, "difficulty": 3, "turnOffset": 1,
                "obstacleTypeFirstLevels": [1, 2, 4, 6, 8, 10, 12],
                "obstacleOrder": ["MOVING_BLOCK", "SPIKES", "KNIFES", "RING", "PRESS",
                                  "FALLING_BLOCK", "RING_SCALING"]}]},
            {"name": "Player", "position": [0, 1.1, 0], "components": [{"type": "PlayerMovement"}]}
        ]})");
    }

    // Starts the level the way a player reaches it, with a plan cached for stage 1.
    LevelBuilder& Build(TestGame& game, std::vector<int> turns, std::vector<int> obstacles,
                        std::vector<DIRECTIONS> directions, std::vector<OBSTACLE_TYPES> kinds,
                        bool endedSoon) {
        EXPECT_TRUE(game.Start("level")) << testing::PrintToString(game.LogTexts());
        // The plan must be stored after the start, when the session object exists, and before the
        // steps, in which the builder would otherwise generate a plan of its own.
        ScenesSharedInfo::instance->SetLevel(
            std::make_shared<std::vector<int>>(std::move(turns)),
            std::make_shared<std::vector<int>>(std::move(obstacles)),
            std::make_shared<std::vector<DIRECTIONS>>(std::move(directions)),
            std::make_shared<std::vector<OBSTACLE_TYPES>>(std::move(kinds)), endedSoon);
        game.Step(2);
        return *game.engine().FindFirst<LevelBuilder>();
    }

    static std::vector<Piece> Pieces(TestGame& game) {
        std::vector<Piece> pieces;
        for (engine::GameObject* object : game.engine().AllObjects()) {
            // Objects written directly in the scene, such as Builder and Player, have no template
            // name and are skipped.
            if (!object->TemplateName().empty()) {
                pieces.push_back({object->Name(), object->TemplateName(),
                                  object->transform().Position(),
                                  object->transform().EulerAngles().y});
            }
        }
        return pieces;
    }

    static void ExpectAt(const engine::Vector3& actual, const engine::Vector3& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4F);
        EXPECT_NEAR(actual.y, expected.y, 1e-4F);
        EXPECT_NEAR(actual.z, expected.z, 1e-4F);
    }
    static void ExpectYaw(float actual, float expected) {
        // Compares angles modulo 360, so 315 matches -45: 315 + 45 + 720 = 1080, which leaves 0.
        // Adding 720 keeps the dividend positive, and a result just under 360 counts as a tiny
        // negative difference.
        const float difference = std::fmod(actual - expected + 720.0F, 360.0F);
        EXPECT_TRUE(difference < 1e-3F || difference > 360.0F - 1e-3F)
            << actual << " vs " << expected;
    }

    TempFolder assets;
};

TEST_F(Layout, WorkedExample) {
    TestGame game(assets.Path());
    LevelBuilder& builder = Build(game, {2}, {}, {DIRECTIONS::LEFT}, {}, true);
    const auto pieces = Pieces(game);
    ASSERT_EQ(pieces.size(), 4U);
    ExpectAt(pieces[0].position, {0, 0, 0});
    ExpectAt(pieces[1].position, {0.7071F, 0, 0.7071F});
    ExpectAt(pieces[2].position, {1.4142F, 0, 1.4142F});
    EXPECT_EQ(pieces[2].name, "Turn 1");
    for (int i = 0; i < 3; ++i) {
        ExpectYaw(pieces[static_cast<std::size_t>(i)].yaw, -45.0F);
    }
    EXPECT_EQ(pieces[3].source, "templates/pan.json");
    ExpectAt(pieces[3].position, {-0.3536F, 0, 3.1820F});
    ExpectYaw(pieces[3].yaw, 45.0F);
    // One entry for the turn and one for the pan, both raised to 1.1, the player's height in the
    // scene. The player must receive the same list.
    ASSERT_EQ(builder.turnPositions.size(), 2U);
    ExpectAt(builder.turnPositions[0], {1.4142F, 1.1F, 1.4142F});
    ExpectAt(builder.turnPositions[1], {-0.3536F, 1.1F, 3.1820F});
    EXPECT_EQ(game.engine().FindFirst<PlayerMovement>()->turnPositions, builder.turnPositions);
}

// With endedSoon false the three safe blocks are laid: 3 road blocks, 3 safe blocks and the pan
// make 7. The first safe block is one step past the turn, at 1.4142 - 0.7071 = 0.7071 and 1.4142 +
// 0.7071 = 2.1213.
TEST_F(Layout, SafeRoadEndAddsBlocksAfterTheLastTurnAndMovesThePan) {
    TestGame game(assets.Path());
    Build(game, {2}, {}, {DIRECTIONS::LEFT}, {}, false);
    const auto pieces = Pieces(game);
    ASSERT_EQ(pieces.size(), 7U);
    for (int i = 3; i < 6; ++i) {
        ExpectYaw(pieces[static_cast<std::size_t>(i)].yaw, -135.0F);
    }
    ExpectAt(pieces[3].position, {0.7071F, 0, 2.1213F});
    // Three steps of (−0.7071, 0, 0.7071) further than in the worked example.
    ExpectAt(pieces[6].position, {-0.3536F - 3 * 0.7071F, 0, 3.1820F + 3 * 0.7071F});
}

// The pan is always laid and always adds a turn position, so even an empty plan that ended soon
// gives one piece and one position.
TEST_F(Layout, PlanWithoutTurnsLaysOnlyTheSafeRoadAndThePan) {
    for (const bool endedSoon : {false, true}) {
        TestGame game(assets.Path());
        LevelBuilder& builder = Build(game, {}, {}, {}, {}, endedSoon);
        const auto pieces = Pieces(game);
        EXPECT_EQ(pieces.size(), endedSoon ? 1U : 4U);
        EXPECT_EQ(pieces.back().source, "templates/pan.json");
        EXPECT_EQ(builder.turnPositions.size(), 1U);
    }
}

TEST_F(Layout, ObstacleSlotsTakeKindsInRoadOrderAndTurnBlocksNever) {
    TestGame game(assets.Path());
    // Index 4 is a turn: it stays a plain turn block and uses no kind.
    Build(game, {4, 8}, {1, 4, 6}, {DIRECTIONS::LEFT, DIRECTIONS::RIGHT},
          {OBSTACLE_TYPES::SPIKES, OBSTACLE_TYPES::RING, OBSTACLE_TYPES::PRESS}, true);
    const auto pieces = Pieces(game);
    // Blocks 0 to 8, where 8 is the last turn, and the pan. Only slots 1 and 6 take a kind, so the
    // third one, PRESS, is left over.
    ASSERT_EQ(pieces.size(), 10U);
    EXPECT_EQ(pieces[1].source, "templates/o1.json");
    EXPECT_EQ(pieces[4].name, "Turn 1");
    EXPECT_EQ(pieces[4].source, "templates/ground.json");
    EXPECT_EQ(pieces[6].source, "templates/o3.json");  // the ring: second kind, second slot
    // Rings turn the other way: the block yaw after the first turn is −135, the ring's 135.
    ExpectYaw(pieces[6].yaw, 135.0F);
    ExpectYaw(pieces[5].yaw, -135.0F);
}

// An empty list of kinds makes the builder draw one for each obstacle slot, here the two at 1 and
// 3.
TEST_F(Layout, KindlessPlanDrawsKindsAsObstaclesAreLaidAndCachesThem) {
    TestGame game(assets.Path());
    LevelBuilder& builder = Build(game, {5}, {1, 3}, {DIRECTIONS::LEFT}, {}, true);
    EXPECT_EQ(builder.obstacleTypes->size(), 2U);
    // The drawn kinds went into the cached list itself.
    EXPECT_EQ(ScenesSharedInfo::instance->GetObstacleTypes()->size(), 2U);
    EXPECT_FALSE(game.Logged("Can't spawn NONE obstacle"));
}

// The warning gives the zero-based index of the turn that has no direction. The road is still
// completed, keeping the heading of the turn before it.
TEST_F(Layout, AShortDirectionListWarnsAndTheRoadRunsOnStraight) {
    TestGame game(assets.Path());
    Build(game, {2, 5}, {}, {DIRECTIONS::LEFT}, {}, true);
    EXPECT_TRUE(game.Logged("Can't set curTurnDirection 1"));
    const auto pieces = Pieces(game);
    ExpectYaw(pieces[5].yaw, -135.0F);  // the second turn block keeps the LEFT heading
}

TEST_F(Layout, DefaultAngleReplacesGroundAngle) {
    // A default angle other than 0 overrides groundAngle, so the first block gets a yaw of -30
    // instead of -45. The end of 0 removes the safe blocks.
    WriteLevel(45, 30, 0);
    TestGame game(assets.Path());
    LevelBuilder& builder = Build(game, {1}, {}, {DIRECTIONS::LEFT}, {}, true);
    EXPECT_FLOAT_EQ(builder.groundAngle, 30.0F);
    ExpectYaw(Pieces(game)[0].yaw, -30.0F);
}

TEST_F(Layout, ACachedPlanLaidOutTwiceGivesTheSameRoad) {
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start("level"));
    game.Step(2);  // generates, lays out and caches stage 1
    // Both snapshots are taken before the reload, which replaces the scene's objects.
    const nlohmann::json first = engine::DumpScene(game.engine());
    const auto firstPieces = Pieces(game);
    game.engine().LoadScene("level");
    game.Step(2);  // the cached plan again
    const auto secondPieces = Pieces(game);
    ASSERT_EQ(firstPieces.size(), secondPieces.size());
    for (std::size_t i = 0; i < firstPieces.size(); ++i) {
        EXPECT_EQ(firstPieces[i].name, secondPieces[i].name);
        EXPECT_EQ(firstPieces[i].source, secondPieces[i].source);
        EXPECT_TRUE(engine::SamePoint(firstPieces[i].position, secondPieces[i].position));
    }
    const nlohmann::json second = engine::DumpScene(game.engine());
    // Picks the plan out of the builder's entry in the dump, so the comparison covers the plan as
    // well as the pieces it produced.
    const auto builderOf = [](const nlohmann::json& dump) {
        for (const auto& object : dump["objects"]) {
            if (object["components"].contains("LevelBuilder")) {
                return object["components"]["LevelBuilder"]["plan"];
            }
        }
        return nlohmann::json();
    };
    EXPECT_EQ(builderOf(first), builderOf(second));
}

TEST_F(Layout, StageTwoIsCachedBesideStageOneAndStageOneRebuildsFromTheCache) {
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start("level"));
    game.Step(2);
    ScenesSharedInfo& session = *ScenesSharedInfo::instance;
    const auto stageOneTurns = session.GetTurns();
    // The stage is changed in the session and in the preferences, and levelLoaded is cleared,
    // before the reload that has to produce a second plan.
    session.stageNumber = 2;
    game.prefs().SetInt("Stage", 2);
    session.levelLoaded = false;
    game.engine().LoadScene("level");
    game.Step(2);
    EXPECT_NE(session.GetTurns(), stageOneTurns);
    // Switching the number alone is enough to get the first plan back, since the session keeps a
    // plan per stage. The reload that follows must hand that plan to the new builder.
    session.stageNumber = 1;
    EXPECT_EQ(session.GetTurns(), stageOneTurns);
    game.engine().LoadScene("level");
    game.Step(2);
    EXPECT_EQ(game.engine().FindFirst<LevelBuilder>()->turns, stageOneTurns);
}

// The list length is checked while the scene loads, so the start itself fails, and the message
// leads from the scene file through the object to the field.
TEST_F(Layout, WrongNumberOfObstacleTemplatesFailsTheLoad) {
    assets.Write("scenes/level.json", R"({"name": "level", "objects": [{"name": "Builder",
        "components": [{"type": "LevelBuilder", "obstaclePrefabs": ["templates/o0.json"]}]}]})");
    TestGame game(assets.Path());
    EXPECT_FALSE(game.Start("level"));
    EXPECT_TRUE(
        game.Logged("scenes/level.json: Builder: LevelBuilder.obstaclePrefabs: a list of 1 "
                    "entries; expected exactly 7"));
}

}  // namespace
