// The screen rests (no frame reaches the backend) while nothing on it can change, and wakes for
// whatever changes it: the player, a pop-in, a running sequence, particles, a countdown. Game
// time goes on either way; only drawing stops.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScenePlay.hpp"
#include "TestGame.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/NullRenderBackend.hpp"
#include "platform/render/RenderSystem.hpp"
#include "player/PlayerMovement.hpp"
#include "presentation/Salut.hpp"
#include "ui/ProgressBar.hpp"
#include "ui/WinScreen.hpp"

namespace {

using testing_support::CentreOf;
using testing_support::FindObject;
using testing_support::TapObject;
using testing_support::TestGame;

constexpr int kTwoSeconds = 120;

class FrameRest : public ::testing::Test {
protected:
    void Open(const std::string& scene) {
        game = std::make_unique<TestGame>();
        render = &game->engine().AddSystem(std::make_unique<engine::RenderSystem>(
            game->engine(), backend, testing_support::ShippedAssets() / "icons",
            [] { return glm::ivec2(1080, 1920); }, engine::DiagnosticSink{}));
        ASSERT_TRUE(game->Start(scene));
    }

    // The menu once its showpiece has grown in.
    void OpenRestingMenu() {
        Open("menu");
        ASSERT_TRUE(StepUntilRest(kTwoSeconds));
    }

    // The first stage of level 1 with nothing of its own moving: the tutorial's hand and the
    // runner (with its idle bob) are put away, so what a test starts is all that moves.
    void OpenStillLevel() {
        Open("level");
        game->Step(2);
        FindObject(*game, "Tutorial")->SetActive(false);
        FindObject(*game, "Player/Tomato")->SetActive(false);
        ASSERT_TRUE(StepUntilRest(kTwoSeconds));
    }

    // How many of the next frames reached the backend.
    int DrawnOver(int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            game->Step();
            drawn += render->DrewLastFrame() ? 1 : 0;
        }
        return drawn;
    }
    // Steps until ten frames in a row needed no drawing (a frame or two without a change can
    // come in the middle of a motion); false when that took more than maxFrames.
    bool StepUntilRest(int maxFrames) {
        int undrawn = 0;
        return game->StepUntil(
            [&] {
                undrawn = render->DrewLastFrame() ? 0 : undrawn + 1;
                return undrawn == 10;
            },
            maxFrames);
    }
    // Resting from now on: two seconds of frames without one drawn.
    bool StaysAtRest() { return DrawnOver(kTwoSeconds) == 0; }

    void DieHavingPassed(int percent) {
        game->engine().FindFirst<ui::ProgressBar>(true)->percent = percent;
        game->engine().FindFirst<player::PlayerMovement>()->Death();
    }

    engine::NullRenderBackend backend;
    std::unique_ptr<TestGame> game;
    engine::RenderSystem* render = nullptr;
};

// Every frame of the pop-in is drawn; then the menu, with nothing moving, draws none, while
// game time goes on as before.
TEST_F(FrameRest, TheMenuRestsOnceItsShowpieceHasGrownIn) {
    Open("menu");
    EXPECT_GE(DrawnOver(20), 18);
    ASSERT_TRUE(StepUntilRest(40));
    const double before = game->engine().time().GameTime();
    EXPECT_TRUE(StaysAtRest());
    EXPECT_NEAR(game->engine().time().GameTime() - before, 2.0, 1e-3);
}

struct Wake {
    const char* name;
    std::function<void(TestGame&)> act;
};

void PrintTo(const Wake& wake, std::ostream* out) {
    *out << wake.name;
}

class WakingTheMenu : public FrameRest, public ::testing::WithParamInterface<Wake> {};

// Whatever the player does is drawn at once, even when nothing on screen answers it; once it
// is over the menu rests again.
TEST_P(WakingTheMenu, DrawsAtOnceThenRestsAgain) {
    OpenRestingMenu();
    GetParam().act(*game);
    EXPECT_TRUE(render->DrewLastFrame());
    EXPECT_TRUE(StepUntilRest(kTwoSeconds));
    EXPECT_TRUE(StaysAtRest());
}

INSTANTIATE_TEST_SUITE_P(Inputs, WakingTheMenu,
                         ::testing::Values(Wake{"a tap where nothing is",
                                                [](TestGame& game) { game.Tap(540.0F, 1300.0F); }},
                                           Wake{"the pointer moved",
                                                [](TestGame& game) {
                                                    game.MovePointer(100.0F, 100.0F);
                                                    game.Step();
                                                }},
                                           Wake{"a key pressed",
                                                [](TestGame& game) {
                                                    game.PressKey(engine::Key::Right);
                                                    game.Step();
                                                }},
                                           Wake{"the options panel opened",
                                                [](TestGame& game) {
                                                    TapObject(game, "Canvas/Options/OptionsButton");
                                                }}),
                         [](const ::testing::TestParamInfo<Wake>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// The options panel stays open at rest, and its buttons are there when a frame is asked for.
TEST_F(FrameRest, TheOpenOptionsPanelRests) {
    OpenRestingMenu();
    TapObject(*game, "Canvas/Options/OptionsButton");
    ASSERT_TRUE(StepUntilRest(kTwoSeconds));
    EXPECT_TRUE(FindObject(*game, "Canvas/Options/Sound")->ActiveInHierarchy());
    EXPECT_TRUE(StaysAtRest());
    render->RequestFrame();
    game->Step();
    EXPECT_GT(backend.Stats().uiQuads, 0);
}

// The continue countdown empties frame by frame: every frame of it is drawn.
TEST_F(FrameRest, TheContinueCountdownNeedsEveryFrame) {
    OpenStillLevel();
    DieHavingPassed(70);
    EXPECT_GT(DrawnOver(30), 0);  // the death splash
    game->Step(45);               // the lose screen is up
    EXPECT_EQ(DrawnOver(60), 60);
}

TEST_F(FrameRest, ALoseScreenWithoutAnOfferWaitsForItsTapAtRest) {
    OpenStillLevel();
    DieHavingPassed(0);
    game->Step(60);  // the lose screen is up
    ASSERT_TRUE(StepUntilRest(kTwoSeconds));
    EXPECT_TRUE(FindObject(*game, "LoseCanvas/LoseScreen/TapToRestart")->ActiveInHierarchy());
    EXPECT_TRUE(StaysAtRest());
}

// The win screen comes in through a sequence, drawn frame by frame; then it waits for its tap
// at rest.
TEST_F(FrameRest, TheWinScreensSequenceIsDrawnThenItWaitsAtRest) {
    OpenStillLevel();
    game->engine().FindFirst<ui::WinScreen>()->LevelComplete();
    EXPECT_EQ(DrawnOver(10), 10);
    ASSERT_TRUE(StepUntilRest(kTwoSeconds));
    EXPECT_TRUE(StaysAtRest());
}

// The salute's confetti is drawn while a particle flies; when the last has gone, rest resumes.
// A delayed call starts it: the frames before it fires change nothing and stay undrawn.
TEST_F(FrameRest, TheSalutesConfettiIsDrawnUntilTheLastParticleHasGone) {
    OpenStillLevel();
    auto* salut = game->engine().FindFirst<presentation::Salut>();
    salut->ActivateSalut();
    const int beforeItFires = static_cast<int>(salut->delay * 60.0F) - 2;
    EXPECT_EQ(DrawnOver(beforeItFires), 0);
    game->Step(4);
    EXPECT_EQ(DrawnOver(30), 30);
    ASSERT_TRUE(StepUntilRest(10 * 60));
    EXPECT_TRUE(StaysAtRest());
}

}  // namespace
