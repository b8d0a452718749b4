/*
 * Plays levels through the session and checks what a finish, death, continue or reset leaves in
 * the session, the stored prefs, the analytics events and the cache of generated turns. Play
 * starts a game with a level and settings; the helpers then finish a stage or die and replay, and
 * return once the next level scene has replaced the old one. Play must therefore come before them,
 * and scene objects must be looked up again afterwards. The session and its cache outlive those
 * scene changes, which is why the tests can compare plans by pointer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "PlayedLevel.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Prefs.hpp"
#include "ui/LevelUI.hpp"

namespace {

using engine::AnalyticsEvent;
using engine::AnalyticsEventType;
using testing_support::AwaitNextLevelScene;
using testing_support::AwaitReplacement;
using testing_support::CurrentLevelScene;
using testing_support::Session;
using testing_support::SessionAssets;
using testing_support::TestGame;
using testing_support::WinStage;

// Gives the earliest match, or null when there is none. The pointer leads into the game's own
// event list, so it is read before the game is stepped further.
const AnalyticsEvent* FindEvent(TestGame& game, AnalyticsEventType type, const std::string& name) {
    const auto& events = game.analytics().Events();
    const auto found = std::find_if(events.begin(), events.end(), [&](const AnalyticsEvent& e) {
        return e.type == type && e.name == name;
    });
    return found == events.end() ? nullptr : &*found;
}

bool CacheEmpty() {
    const auto& turns = *Session().turns;
    return std::all_of(turns.begin(), turns.end(), [](const auto& slot) { return !slot; });
}

// The shipped settings except the ones a test names; no interstitial in the first 30 s.
class Outcomes : public ::testing::Test {
protected:
    using Settings = std::vector<std::pair<std::string, int>>;
    void Play(int level, const Settings& settings = {}) {
        nlohmann::json changed = nlohmann::json::object();
        for (const auto& [name, value] : settings) {
            changed[name] = value;
        }
        assets_ = std::make_unique<SessionAssets>(changed);
        game_ = std::make_unique<TestGame>(assets_->Path());
        // Stored before Start so that the level scene comes up on this level.
        game_->prefs().SetInt("Level", level);
        ASSERT_TRUE(game_->Start("level"));
        game_->Step(3);
    }
    TestGame& game() { return *game_; }
    void FinishByTap() {
        WinStage(game());
        ASSERT_TRUE(AwaitNextLevelScene(game()));
    }
    // The 50 frames let the pending lose screen call run out before the reload. The scene is noted
    // before ReloadLevel, because AwaitReplacement needs the old one to compare with.
    void DieAndReplay() {
        Session().Death();
        game().Step(50);
        const auto scene = CurrentLevelScene(game());
        Session().ReloadLevel();
        ASSERT_TRUE(AwaitReplacement(game(), scene));
    }
    // Stages count from 1 and slots from 0, so stage 2 is slot 1. The returned shared pointer
    // keeps the plan alive after the cache drops it, so a new plan cannot turn up at the same
    // address.
    std::shared_ptr<std::vector<int>> CachedTurns(int stage) {
        return (*Session().turns)[static_cast<std::size_t>(stage - 1)];
    }

private:
    // Declared before game_, so the assets outlive the game that was started from their path.
    std::unique_ptr<SessionAssets> assets_;
    std::unique_ptr<TestGame> game_;
};

TEST_F(Outcomes, ThreeFinishesFromStageOneOfLevelFourCompleteTheLevel) {
    Play(4, {{"stageCount", 3}});
    FinishByTap();
    EXPECT_EQ(Session().stageNumber, 2);
    EXPECT_EQ(game().prefs().GetInt("Stage", 0), 2);
    FinishByTap();
    EXPECT_EQ(Session().stageNumber, 3);
    EXPECT_EQ(FindEvent(game(), AnalyticsEventType::Progression, "0004"), nullptr);

    WinStage(game());
    EXPECT_EQ(Session().stageNumber, 1);
    // The pref has gone on to 3 + 1 = 4 while the session is already back at stage 1.
    EXPECT_EQ(game().prefs().GetInt("Stage", 0), 4);
    EXPECT_EQ(game().prefs().GetInt("Level", 0), 5);
    EXPECT_TRUE(CacheEmpty());
    EXPECT_FALSE(Session().levelLoaded);
    // The name is the finished level padded to four digits, 4 giving 0004, although the Level pref
    // already says 5.
    const AnalyticsEvent* complete = FindEvent(game(), AnalyticsEventType::Progression, "0004");
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->status, engine::ProgressionStatus::Complete);
    EXPECT_EQ(complete->score, 0);
    ASSERT_NE(FindEvent(game(), AnalyticsEventType::Design, "timeOn0004"), nullptr);

    ASSERT_TRUE(AwaitNextLevelScene(game()));
    EXPECT_EQ(game().engine().FindFirst<ui::LevelUI>()->levelNumber->text, "Level 5");
}

TEST_F(Outcomes, FinishingStageOneAfterADeathRebuildsTheCachedStageTwo) {
    Play(2);
    FinishByTap();
    const auto stageTwo = CachedTurns(2);
    ASSERT_NE(stageTwo, nullptr);
    DieAndReplay();
    EXPECT_EQ(Session().stageNumber, 1);
    FinishByTap();
    EXPECT_EQ(Session().stageNumber, 2);
    EXPECT_TRUE(Session().levelLoaded);
    // The same pointer, not just equal turns, proves that the cached plan was reused.
    EXPECT_EQ(game().engine().FindFirst<level::LevelBuilder>()->turns, stageTwo);
}

TEST_F(Outcomes, AContinueOnStageThreeCountsTheNextFinishAsStageOne) {
    Play(2);
    FinishByTap();
    FinishByTap();
    ASSERT_EQ(Session().stageNumber, 3);
    Session().Death();
    EXPECT_TRUE(Session().IsInvoking("ActivateLoseScreen"));
    game().Step(50);
    EXPECT_FALSE(Session().IsInvoking("ActivateLoseScreen"));
    Session().Respawn();
    EXPECT_FALSE(Session().dead);
    EXPECT_NE(FindEvent(game(), AnalyticsEventType::Design, "ClickOnRespawn"), nullptr);
    FinishByTap();
    // The death had put the count back to 1 and Respawn did not restore stage 3, so this finish
    // gives 1 + 1 = 2 and level 2 stays incomplete.
    EXPECT_EQ(Session().stageNumber, 2);
    EXPECT_EQ(game().prefs().GetInt("Stage", 0), 2);
    EXPECT_EQ(game().prefs().GetInt("Level", 0), 2);
}

TEST_F(Outcomes, SkipIsSetAtTheThirdDeathKeptAtTheFourthAndClearedByAFinish) {
    Play(2, {{"losesToSkipLevel", 3}});
    const bool expected[] = {false, false, true, true};
    for (const bool skip : expected) {
        Session().Death();
        Session().Death();  // a second hit of the same death counts once
        EXPECT_EQ(Session().skip, skip) << "after death " << Session().deathCount;
        // DieAndReplay opens with a further Death, which still belongs to the death above, so four
        // passes make a count of 4.
        DieAndReplay();
    }
    EXPECT_EQ(Session().deathCount, 4);
    FinishByTap();
    EXPECT_FALSE(Session().skip);
    EXPECT_EQ(Session().deathCount, 0);
}

TEST_F(Outcomes, ResetAllProgressRegeneratesOnlyTheCurrentStageForTheNewLevel) {
    Play(3);
    FinishByTap();
    const auto stageOne = CachedTurns(1);
    const auto stageTwo = CachedTurns(2);
    const auto scene = CurrentLevelScene(game());
    Session().ResetAllProgress(7);
    EXPECT_EQ(game().prefs().GetInt("Level", 0), 7);
    EXPECT_FALSE(Session().levelLoaded);
    ASSERT_TRUE(AwaitReplacement(game(), scene));
    EXPECT_EQ(Session().stageNumber, 2);
    // Stage 2 was current at the reset, so only its slot is generated anew for level 7; slot 1
    // keeps the plan made for level 3.
    EXPECT_EQ(CachedTurns(1), stageOne);
    ASSERT_NE(CachedTurns(2), nullptr);
    EXPECT_NE(CachedTurns(2), stageTwo);
    EXPECT_EQ(Session().lastLevelColorChanged, 7);
}

TEST_F(Outcomes, LoadLevelFromTheMenuLoadsTwiceAndTheSecondVisitRebuildsTheFirstPlan) {
    SessionAssets assets(nlohmann::json::object());
    TestGame menuGame(assets.Path());
    ASSERT_TRUE(menuGame.Start());
    menuGame.Step();
    // From inside a frame, the way the menu's play button calls it.
    Session().Invoke("LoadLevel", 0.0F);
    menuGame.Step();
    // A Ref turns false once its object is destroyed, which is how the second load shows below.
    const engine::Ref<level::LevelBuilder> first =
        menuGame.engine().FindFirst<level::LevelBuilder>();
    ASSERT_TRUE(first);
    menuGame.Step();
    EXPECT_FALSE(first);
    const auto firstPlan = CachedTurns(1);
    ASSERT_NE(firstPlan, nullptr);
    menuGame.Step();
    const auto* second = menuGame.engine().FindFirst<level::LevelBuilder>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->turns, firstPlan);
    // Five more frames with the same builder rule out a third load.
    menuGame.Step(5);
    EXPECT_EQ(menuGame.engine().FindFirst<level::LevelBuilder>(), second);
}

TEST_F(Outcomes, TimeOnIsTheGameTimeSinceTheLastFinishWithDeathsAndReplaysInside) {
    Play(1, {{"stageCount", 1}});
    const float started = Session().startTime;
    game().Step(60);
    DieAndReplay();
    Session().Death();
    game().Step(50);
    Session().Respawn();
    game().Step(30);
    EXPECT_EQ(Session().startTime, started);
    WinStage(game());
    const float expected = static_cast<float>(game().engine().time().GameTime()) - started;
    const AnalyticsEvent* time = FindEvent(game(), AnalyticsEventType::Design, "timeOn0001");
    ASSERT_NE(time, nullptr);
    ASSERT_TRUE(time->value.has_value());
    EXPECT_FLOAT_EQ(*time->value, expected);
    EXPECT_EQ(FindEvent(game(), AnalyticsEventType::Progression, "0001")->score, 2);
}

struct DeathsInLevel {
    int onFirstStage;
    int onLastStage;
};

void PrintTo(const DeathsInLevel& deaths, std::ostream* out) {
    *out << deaths.onFirstStage << " on the first stage, " << deaths.onLastStage << " on the last";
}

// Outcomes already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class LevelScore : public Outcomes, public ::testing::WithParamInterface<DeathsInLevel> {};

// A death on the last stage sends the run back to the first, so the score counts every death
// since the level began, not since the last finished stage.
TEST_P(LevelScore, CountsTheDeathsSinceTheLevelsFirstStage) {
    const DeathsInLevel deaths = GetParam();
    Play(1, {{"stageCount", 2}, {"losesToSkipLevel", 100}});
    for (int i = 0; i < deaths.onFirstStage; ++i) {
        DieAndReplay();
    }
    FinishByTap();
    // Each pass starts on stage 2, dies back to stage 1 and finishes it again. With 2 and 1 deaths
    // the score is 3, though a finish clears deathCount, so it has to come from a count that a
    // finished stage leaves alone.
    for (int i = 0; i < deaths.onLastStage; ++i) {
        DieAndReplay();
        ASSERT_EQ(Session().stageNumber, 1);
        FinishByTap();
    }
    ASSERT_EQ(Session().stageNumber, 2);
    FinishByTap();
    const AnalyticsEvent* complete = FindEvent(game(), AnalyticsEventType::Progression, "0001");
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->score, deaths.onFirstStage + deaths.onLastStage);
    EXPECT_EQ(Session().deathCount, 0) << "the skip and replay-ad counter starts afresh";
    EXPECT_EQ(Session().levelDeathCount, 0) << "the next level starts with no deaths";
}

INSTANTIATE_TEST_SUITE_P(Deaths, LevelScore,
                         ::testing::Values(DeathsInLevel{0, 0}, DeathsInLevel{1, 0},
                                           DeathsInLevel{0, 1}, DeathsInLevel{2, 1}));

}  // namespace
