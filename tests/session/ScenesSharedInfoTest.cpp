/*
 * Runs a headless game on small scenes written to a scratch folder and checks the state that
 * outlives a scene: the prefs set at start, the one surviving instance and the level lists cached
 * per stage. The fixture writes the scenes first, and a test body then builds its own TestGame, so
 * prefs can be seeded between construction and Start. After Start the tests reach the session
 * through its static instance. The helper test needs no game and calls the object directly.
 */
#include <gtest/gtest.h>

#include "TestGame.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace {

using session::ScenesSharedInfo;

using testing_support::TempFolder;
using testing_support::TestGame;

// The folder belongs to the fixture and each game is a local of a test body, so the scene files
// outlast the game that reads them.
class Session : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("scenes/build.json", R"({"scenes": ["menu", "other"]})");
        assets.Write("scenes/menu.json", R"({"name": "menu", "objects": [{"name": "Session",
            "components": [{"type": "ScenesSharedInfo", "stageCount": 3, "difficulty": 0}]}]})");
        // With no objects in this scene, a session found after loading it can only be the one
        // carried over.
        assets.Write("scenes/other.json", R"({"name": "other", "objects": []})");
    }
    TempFolder assets;
};

TEST_F(Session, FirstRunCreatesLevelOneAndAnEmptyCache) {
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start());
    ScenesSharedInfo* session = ScenesSharedInfo::instance.Get();
    ASSERT_NE(session, nullptr);
    // The fallback -5 differs from the expected 1, so a key that was never stored fails the check.
    EXPECT_EQ(game.prefs().GetInt("Level", -5), 1);
    EXPECT_EQ(game.prefs().GetInt("Stage", -5), 1);
    ASSERT_TRUE(session->turns.has_value());
    EXPECT_EQ(session->turns->size(), 3U);
    EXPECT_FALSE(session->GetLevel());
    EXPECT_EQ(session->GetTurns(), nullptr);
    EXPECT_EQ(session->stageNumber, 1);
    EXPECT_EQ(session->firstLevelInTheSession, 1);
    EXPECT_TRUE(game.analytics().IsInitialized());
}

TEST_F(Session, ARunStartsAtStageOneOfThePersistedLevel) {
    TestGame game(assets.Path());
    game.prefs().SetInt("Level", 9);
    // Stage 3 is seeded to show that Start puts it back to 1 while Level keeps its 9.
    game.prefs().SetInt("Stage", 3);
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.prefs().GetInt("Level", 0), 9);
    EXPECT_EQ(game.prefs().GetInt("Stage", 0), 1);
    EXPECT_EQ(ScenesSharedInfo::instance->lastLevelColorChanged, 9);
    EXPECT_EQ(ScenesSharedInfo::instance->firstLevelInTheSession, 9);
}

TEST_F(Session, ASecondMenuLoadDestroysItsCopyAndKeepsTheState) {
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start());
    ScenesSharedInfo* first = ScenesSharedInfo::instance.Get();
    first->stageNumber = 2;
    first->deathCount = 4;
    // Indexes follow the list in build.json: 1 is "other" and 0 is "menu".
    game.engine().LoadScene(1);
    game.Step();
    game.engine().LoadScene(0);
    game.Step(2);
    // The same address proves that the first object survived, and the count of one proves that the
    // menu's second copy is gone.
    EXPECT_EQ(ScenesSharedInfo::instance.Get(), first);
    EXPECT_EQ(game.engine().FindAll<ScenesSharedInfo>().size(), 1U);
    EXPECT_EQ(first->stageNumber, 2);
    EXPECT_EQ(first->deathCount, 4);
}

TEST_F(Session, CachedListsAreTheVeryListsStoredAndEachStageHasItsSlot) {
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start());
    ScenesSharedInfo& session = *ScenesSharedInfo::instance;
    auto stageOneTurns = std::make_shared<std::vector<int>>(std::vector<int>{3, 7});
    session.SetLevel(stageOneTurns, std::make_shared<std::vector<int>>(),
                     std::make_shared<std::vector<levelgen::DIRECTIONS>>(),
                     std::make_shared<std::vector<levelgen::OBSTACLE_TYPES>>(), false);
    // stageNumber selects the slot that SetLevel fills and GetTurns reads, so it has to change
    // before the call.
    session.stageNumber = 2;
    session.SetLevel(std::make_shared<std::vector<int>>(std::vector<int>{4}),
                     std::make_shared<std::vector<int>>(),
                     std::make_shared<std::vector<levelgen::DIRECTIONS>>(),
                     std::make_shared<std::vector<levelgen::OBSTACLE_TYPES>>(), true);
    session.stageNumber = 1;
    EXPECT_EQ(session.GetTurns(), stageOneTurns);  // the same object, not a copy
    EXPECT_TRUE(session.LevelEndedSoon());         // one flag: the one stored last
    session.ClearLevelInfo();
    EXPECT_EQ(session.GetTurns(), nullptr);
    EXPECT_TRUE(session.GetLevel());  // ClearLevelInfo leaves the flag to its caller
}

TEST(SessionHelpers, NumberWithZerosAndDifficulty) {
    struct Case {
        int number;
        int length;
        std::string text;
    };
    // Zeros fill up to the length but digits are never cut: 7 at length 4 gains three zeros, while
    // 12345 stays whole.
    for (const Case& c : {Case{7, 4, "0007"}, Case{123, 4, "0123"}, Case{12345, 4, "12345"},
                          Case{10000, 4, "10000"}, Case{0, 1, "0"}}) {
        EXPECT_EQ(ScenesSharedInfo::NumberWithZeros(c.number, c.length), c.text);
    }
    ScenesSharedInfo info;
    // Settings below 1 read as 1, so 0 and -3 both give 1, while 5 passes through.
    for (const auto& [setting, expected] : {std::pair{0, 1}, {-3, 1}, {1, 1}, {5, 5}}) {
        info.difficulty = setting;
        EXPECT_EQ(info.GetDifficulty(), expected);
    }
}

TEST_F(Session, StageCountBelowOneFailsTheLoad) {
    // This replaces the fixture's menu scene, so it must come before Start reads it.
    assets.Write("scenes/menu.json", R"({"name": "menu", "objects": [{"name": "Session",
        "components": [{"type": "ScenesSharedInfo", "stageCount": 0}]}]})");
    TestGame game(assets.Path());
    EXPECT_FALSE(game.Start());
    EXPECT_TRUE(game.Logged(
        "scenes/menu.json: Session: ScenesSharedInfo.stageCount: value 0 is below the minimum 1"));
}

}  // namespace
