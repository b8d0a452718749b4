#include <gtest/gtest.h>

#include "PlayedLevel.hpp"
#include "TestGame.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "player/InputReader.hpp"
#include "player/PlayerMovement.hpp"
#include "presentation/SoundController.hpp"

namespace {

using levelgen::DIRECTIONS;
using presentation::SoundController;
using testing_support::TestGame;

// The shipped level with the sound switch in a given position; the runner's events reach the
// controller through the scene's bindings.
class Sounds : public ::testing::Test {
protected:
    void Load(int soundSwitch) {
        game.prefs().SetInt("Sound", soundSwitch);
        ASSERT_TRUE(game.Start("level"));
        game.Step(2);
        controller = game.engine().FindFirst<SoundController>();
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(SoundController::instance.Get(), controller);
        source = controller->audioSource.Get();
        ASSERT_NE(source, nullptr);
        player = game.engine().FindFirst<player::PlayerMovement>();
        ASSERT_NE(player, nullptr);
    }
    void StepSeconds(float seconds) { game.Step(static_cast<int>(seconds * 60.0F + 0.5F)); }

    TestGame game;
    SoundController* controller = nullptr;
    engine::AudioSource* source = nullptr;
    player::PlayerMovement* player = nullptr;
};

TEST_F(Sounds, TheFinishPlaysThePanSoundAndThenTheWinSound) {
    Load(1);
    player->finishEvent.Raise();
    EXPECT_EQ(source->clip.path, "sounds/pan.wav");
    EXPECT_TRUE(source->IsScheduled());
    EXPECT_TRUE(controller->IsInvoking("PlayWin"));
    StepSeconds(controller->panDelay + 0.05F);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->clip.path, "sounds/pan.wav");
    StepSeconds(controller->delayBeforeWinSound);
    EXPECT_EQ(source->clip.path, "sounds/win.wav");
    EXPECT_TRUE(source->IsPlaying());
}

// A death in the pause after the pan sound cuts the pan sound and cancels the win sound.
TEST_F(Sounds, TheLoseSoundAfterThePanSoundCancelsTheWinSound) {
    Load(1);
    player->finishEvent.Raise();
    game.Step();
    player->deathEvent.Raise();
    EXPECT_FALSE(controller->IsInvoking("PlayWin"));
    EXPECT_FALSE(source->IsScheduled());
    EXPECT_EQ(source->clip.path, "sounds/lose.wav");
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(controller->panDelay + controller->delayBeforeWinSound + 0.1F);
    EXPECT_EQ(source->clip.path, "sounds/lose.wav");
}

// With the switch off nothing happens at all, not even the cancelling of a pending win sound.
TEST_F(Sounds, SoundOffDoesNotCancelAPendingWinSound) {
    Load(1);
    player->finishEvent.Raise();
    game.prefs().SetInt("Sound", 0);
    player->deathEvent.Raise();
    EXPECT_TRUE(controller->IsInvoking("PlayWin"));
    EXPECT_EQ(source->clip.path, "sounds/pan.wav");
    StepSeconds(controller->panDelay + controller->delayBeforeWinSound + 0.1F);
    EXPECT_FALSE(controller->IsInvoking("PlayWin"));
    EXPECT_EQ(source->clip.path, "sounds/pan.wav");
}

TEST_F(Sounds, ASwipePlaysTheSwipeSoundAndAFrameWithoutOneDoesNot) {
    Load(1);
    auto* reader = game.engine().FindFirst<player::InputReader>();
    ASSERT_NE(reader, nullptr);
    reader->swipe.Raise(DIRECTIONS::NONE);
    EXPECT_FALSE(source->IsPlaying());
    reader->swipe.Raise(DIRECTIONS::LEFT);
    EXPECT_EQ(source->clip.path, "sounds/swipe.wav");
    EXPECT_TRUE(source->IsPlaying());
}

// A fresh install starts with the sound switch off, so the finish is silent.
TEST_F(Sounds, AFreshInstallIsSilent) {
    ASSERT_TRUE(game.Start("level"));
    game.Step(2);
    EXPECT_EQ(game.prefs().GetInt("Sound", -1), 0);
    auto* sounds = game.engine().FindFirst<SoundController>();
    game.engine().FindFirst<player::PlayerMovement>()->finishEvent.Raise();
    EXPECT_FALSE(sounds->IsInvoking("PlayWin"));
    EXPECT_FALSE(sounds->audioSource->IsScheduled());
}

// The runner landed in the pan; a swipe then moves nothing, so it plays nothing and the win
// sound still follows the pan sound.
TEST(SoundsInPlay, ASwipeInThePanKeepsTheWinSound) {
    nlohmann::json settings = nlohmann::json::object();
    settings["inputType"] = "HOLD";
    const testing_support::SessionAssets assets(settings);
    engine::RuntimeConfig config;
    config.seed = 1;
    TestGame game(assets.Path(), config);
    game.prefs().SetInt("Sound", 1);
    ASSERT_TRUE(game.Start("level"));
    game.Step(5);
    game.MovePointer(540.0F, 960.0F);
    game.PressPointer();
    auto& runner = *game.engine().FindFirst<player::PlayerMovement>();
    ASSERT_TRUE(game.StepUntil([&] { return runner.Finished(); }, 1200));
    game.ReleasePointer();
    auto& session = testing_support::Session();
    session.InputType(session::InputTypes::SWIPE);
    session.AssignInputType();
    auto* controller = game.engine().FindFirst<SoundController>();
    const engine::AudioSource& source = *controller->audioSource;
    game.Step();
    ASSERT_EQ(source.clip.path, "sounds/pan.wav");
    game.PressKey(engine::Key::Right);
    game.Step();
    game.ReleaseKey(engine::Key::Right);
    EXPECT_EQ(source.clip.path, "sounds/pan.wav");
    EXPECT_TRUE(controller->IsInvoking("PlayWin"));
    ASSERT_TRUE(game.StepUntil([&] { return source.clip.path == "sounds/win.wav"; }, 90));
    EXPECT_TRUE(source.IsPlaying());
}

}  // namespace
