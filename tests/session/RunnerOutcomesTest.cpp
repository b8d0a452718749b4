/*
 * Lets the real runner play a level with the pointer held down and checks how its landing or crash
 * reaches the session and the screens. Hold picks the level and the seed that decide how the run
 * ends; the tests mostly step until that end, release the pointer and go on with taps or session
 * calls. A scene change destroys the objects found so far, so they are looked up again after
 * AwaitReplacement.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlayedLevel.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Prefs.hpp"
#include "platform/ui/Image.hpp"
#include "player/PlayerMovement.hpp"
#include "ui/LevelUI.hpp"
#include "ui/LoseScreen.hpp"
#include "ui/ProgressBar.hpp"
#include "ui/Tutorial.hpp"

namespace {

using testing_support::AwaitReplacement;
using testing_support::CurrentLevelScene;
using testing_support::Session;
using testing_support::SessionAssets;
using testing_support::TestGame;

// The runner in hold mode, held down from the start: on these seeds it reaches the pan on
// level 1 and runs into an obstacle on level 3.
class RunnerOutcomes : public ::testing::Test {
protected:
    void Hold(int level, std::uint64_t seed) {
        nlohmann::json settings = nlohmann::json::object();
        settings["inputType"] = "HOLD";
        assets_ = std::make_unique<SessionAssets>(settings);
        engine::RuntimeConfig config;
        config.seed = seed;
        game_ = std::make_unique<TestGame>(assets_->Path(), config);
        game_->prefs().SetInt("Level", level);
        ASSERT_TRUE(game_->Start("level"));
        // Five frames pass before the press, so the level is up when the hold begins.
        game_->Step(5);
        game_->MovePointer(540.0F, 960.0F);
        game_->PressPointer();
    }
    TestGame& game() { return *game_; }
    // Dereferences without a check, so it suits objects known to be active; one that may be hidden
    // or gone goes through FindFirst.
    template <class T>
    T& Find() {
        return *game().engine().FindFirst<T>();
    }

private:
    std::unique_ptr<SessionAssets> assets_;
    std::unique_ptr<TestGame> game_;
};

TEST_F(RunnerOutcomes, LandingInThePanShowsTheWinScreenAndTwoTapsFinishOneStage) {
    Hold(1, 1);
    auto& win = Find<ui::WinScreen>();
    // Held as a Ref, because the tutorial is gone by the time of the win and a plain reference
    // would dangle.
    const engine::Ref<ui::Tutorial> tutorial = &Find<ui::Tutorial>();
    ASSERT_TRUE(game().StepUntil([&] { return win.tapToContinue->ActiveSelf(); }, 1200));
    game().ReleasePointer();
    game().Step();
    EXPECT_TRUE(win.winAnimation->ActiveSelf());
    EXPECT_FALSE(Find<ui::LevelUI>().levelNumber->gameObject().ActiveSelf());
    EXPECT_FALSE(tutorial);
    EXPECT_EQ(game().engine().FindFirst<ui::ProgressBar>(), nullptr) << "hidden with the HUD";
    // The argument true makes the search include inactive objects, which the hidden bar needs.
    EXPECT_GE(game().engine().FindFirst<ui::ProgressBar>(true)->percent, 80);
    game().Step(60);
    EXPECT_EQ(Session().stageNumber, 1) << "the stage waits for the tap";

    const auto scene = CurrentLevelScene(game());
    game().TapOn(*win.tapToContinue);
    // The second tap lands before the wait for the new scene and must not count another stage: 1
    // becomes 2, not 3.
    game().TapOn(*win.tapToContinue);
    EXPECT_EQ(Session().stageNumber, 2);
    ASSERT_TRUE(AwaitReplacement(game(), scene));
    EXPECT_EQ(Session().stageNumber, 2);
    const auto& markers = Find<ui::LevelUI>().stageMarkers;
    // Markers count from 0, so index 1 belongs to stage 2.
    EXPECT_TRUE(markers[1]->ActiveSelf());
    EXPECT_FALSE(markers[2]->ActiveSelf());
}

TEST_F(RunnerOutcomes, ARunIntoAnObstacleCountsOneDeathAndAContinueRunsOn) {
    Hold(3, 3);
    auto& runner = Find<player::PlayerMovement>();
    ASSERT_TRUE(game().StepUntil([&] { return Session().dead; }, 1200));
    game().ReleasePointer();
    EXPECT_EQ(Session().deathCount, 1);
    EXPECT_EQ(Session().stageNumber, 1);
    EXPECT_TRUE(Session().IsInvoking("ActivateLoseScreen"));
    game().Step(60);
    EXPECT_EQ(Session().deathCount, 1) << "hits while dead count once";
    EXPECT_FALSE(Session().IsInvoking("ActivateLoseScreen"));

    Session().Respawn();
    EXPECT_FALSE(Session().dead);
    // The session is alive at once, but the runner's own flag may clear some frames later.
    ASSERT_TRUE(game().StepUntil([&] { return !runner.dead; }, 600));
    const auto& events = game().analytics().Events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const auto& e) { return e.name == "ClickOnRespawn"; }));
}

TEST_F(RunnerOutcomes, AReplayAfterADeathRebuildsStageOneFromTheCache) {
    Hold(3, 3);
    ASSERT_TRUE(game().StepUntil([&] { return Session().dead; }, 1200));
    game().ReleasePointer();
    // A copy, since the builder it comes from goes with the old scene.
    const auto road = Find<level::LevelBuilder>().turns;
    const auto scene = CurrentLevelScene(game());
    Session().ReloadLevel();
    ASSERT_TRUE(AwaitReplacement(game(), scene));
    EXPECT_FALSE(Session().dead);
    EXPECT_FALSE(Find<player::PlayerMovement>().dead);
    EXPECT_EQ(Find<level::LevelBuilder>().turns, road);
    EXPECT_NE(game().engine().FindFirst<ui::Tutorial>(), nullptr);
}

// The restart button of the level display pressed before the lose screen came: the fresh stage
// runs with no lose screen over it.
TEST_F(RunnerOutcomes, ARestartJustAfterADeathShowsNoLoseScreenOverTheFreshStage) {
    Hold(3, 3);
    ASSERT_TRUE(game().StepUntil([&] { return Session().dead; }, 1200));
    game().ReleasePointer();
    // Twelve frames are too few for the lose screen call to run, so the restart meets it still
    // pending.
    game().Step(12);
    const auto scene = CurrentLevelScene(game());
    game().TapOn(*game().engine().ActiveScene()->Find("HUD/RestartButton"));
    ASSERT_TRUE(AwaitReplacement(game(), scene));
    // Sixty frames are past the lose screen's delay, so a call left over from the old visit would
    // have shown by now.
    game().Step(60);
    EXPECT_FALSE(Find<player::PlayerMovement>().dead);
    EXPECT_FALSE(Session().dead);
    EXPECT_FALSE(Find<ui::LoseScreen>().gameObject().GetComponent<engine::Image>()->Enabled());
    EXPECT_FALSE(Session().IsInvoking("ActivateLoseScreen"));
}

// The runner dies in the frame after the restart was pressed, as the fresh stage is already on
// its way: the death belongs to the visit being left, so no lose screen waits for the new one.
TEST_F(RunnerOutcomes, ADeathAfterTheRestartWasPressedIsLeftBehind) {
    Hold(3, 3);
    game().Step(30);
    game().ReleasePointer();
    const auto scene = CurrentLevelScene(game());
    Session().ReloadLevel();
    // No frame passes between the reload request and this death, so it strikes in the old scene
    // and, as checked below, leaves the new visit's count at 0.
    Find<player::PlayerMovement>().Death();
    ASSERT_TRUE(AwaitReplacement(game(), scene));
    game().Step(60);
    EXPECT_FALSE(Session().dead);
    EXPECT_EQ(Session().deathCount, 0);
    EXPECT_FALSE(Find<ui::LoseScreen>().gameObject().GetComponent<engine::Image>()->Enabled());
}

}  // namespace
