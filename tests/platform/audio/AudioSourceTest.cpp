/*
 * Plays clips through an AudioSource in a headless game and checks when it counts as playing,
 * scheduled or finished. Time moves only when a test steps frames, so the frame counts are picked
 * to fall just before and just after a clip's end. The later tests cover missing files, including
 * one that turns up while the game is running.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestGame.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/GameObject.hpp"

namespace {

using testing_support::ShippedAssets;
using testing_support::TempFolder;
using testing_support::TestGame;

// swipe.wav lasts 0.28 s, win.wav 0.86 s; the headless game steps 1/60 s a frame.
class AudioSourcePlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Start());
        // The component belongs to the Speaker object in the running game; the fixture only keeps
        // a pointer to it.
        source = game.engine().CreateObject("Speaker").AddComponent<engine::AudioSource>();
        source->SetClip({"sounds/swipe.wav"});
    }

    TestGame game{ShippedAssets()};
    engine::AudioSource* source = nullptr;
};

TEST_F(AudioSourcePlay, PlaysForTheClipsLength) {
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    game.Step(16);  // 0.267 s
    EXPECT_TRUE(source->IsPlaying());
    game.Step(2);  // 0.3 s
    EXPECT_FALSE(source->IsPlaying());
}

// After 12 frames swipe has 0.08 s left. The win clip then ends between frames 50 and 53, counted
// from its own start; had it kept swipe's 0.2 s, it would be over by frame 40.
TEST_F(AudioSourcePlay, PlayingAnotherClipCutsTheFirstOffAndStartsOver) {
    source->Play();
    game.Step(12);
    source->SetClip({"sounds/win.wav"});
    source->Play();
    game.Step(50);  // 0.83 s into win
    EXPECT_TRUE(source->IsPlaying());
    game.Step(3);
    EXPECT_FALSE(source->IsPlaying());
}

// Half a second is 30 frames: the source is scheduled but silent through frame 29 and starts on
// the 30th.
TEST_F(AudioSourcePlay, DelayedPlayWaitsOnGameTime) {
    source->PlayDelayed(0.5F);
    EXPECT_TRUE(source->IsScheduled());
    EXPECT_FALSE(source->IsPlaying());
    game.Step(29);
    EXPECT_FALSE(source->IsPlaying());
    game.Step(1);  // exactly 0.5 s
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(source->IsScheduled());
}

TEST_F(AudioSourcePlay, StopAndDisableEndTheSoundAndDropADelayedPlay) {
    struct Case {
        const char* name;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*end)(engine::AudioSource&);
    };
    const Case cases[] = {
        {"Stop", [](engine::AudioSource& s) { s.Stop(); }},
        {"disable", [](engine::AudioSource& s) { s.SetEnabled(false); }},
        {"deactivate", [](engine::AudioSource& s) { s.gameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        // The case before may have left the component disabled or the object inactive.
        source->gameObject().SetActive(true);
        source->SetEnabled(true);
        source->Play();
        c.end(*source);
        EXPECT_FALSE(source->IsPlaying()) << c.name;
        source->gameObject().SetActive(true);
        source->SetEnabled(true);
        source->PlayDelayed(0.1F);
        c.end(*source);
        // Switching everything back on would let a surviving delayed play through. It would start
        // after 6 frames and still sound at frame 10, where the check would catch it.
        source->gameObject().SetActive(true);
        source->SetEnabled(true);
        game.Step(10);
        EXPECT_FALSE(source->IsPlaying()) << c.name;
    }
}

TEST_F(AudioSourcePlay, AMissingClipIsLoggedAndPlaysNothing) {
    source->SetClip({"sounds/none.wav"});
    source->Play();
    // The second play of the same missing file must not log its load error again.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // An empty clip is a different case from a missing file and has its own message.
    source->SetClip({});
    source->Play();
    EXPECT_TRUE(game.Logged("Speaker: AudioSource has no clip to play"));
    int loadErrors = 0;
    for (const std::string& line : game.LogTexts(engine::LogLevel::Error)) {
        loadErrors += line.find("none.wav") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(loadErrors, 1);
}

// The web build writes the sounds into the assets a moment after the menu shows: a sound played
// before its file is there is silent, logged once, and plays from the first play after it comes.
TEST(AudioSourceLateFile, PlaysOnceTheFileArrives) {
    TempFolder assets;
    // The test deletes a sound, so it works on a copy and leaves the shipped folder alone.
    std::filesystem::copy(ShippedAssets(), assets.Path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets.Path() / "sounds/swipe.wav");
    TestGame game{assets.Path()};
    ASSERT_TRUE(game.Start());
    auto* source = game.engine().CreateObject("Speaker").AddComponent<engine::AudioSource>();
    source->SetClip({"sounds/swipe.wav"});
    source->Play();
    game.Step(1);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());

    std::filesystem::copy_file(ShippedAssets() / "sounds/swipe.wav",
                               assets.Path() / "sounds/swipe.wav");
    // Neither the clip nor the source is set again, so an earlier failed load must not be
    // remembered as final.
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    int loadErrors = 0;
    for (const std::string& line : game.LogTexts(engine::LogLevel::Error)) {
        loadErrors += line.find("swipe.wav") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(loadErrors, 1);
}

}  // namespace
