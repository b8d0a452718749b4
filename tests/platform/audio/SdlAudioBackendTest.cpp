/*
 * Runs the SDL backend against an opened audio device and checks its clips, sources and error
 * reports. The checks look at state straight after each call, since playback here follows real
 * time.
 */
#include "platform/audio/SdlAudioBackend.hpp"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "AudioTestFiles.hpp"
#include "platform/audio/SilentAudioBackend.hpp"

namespace engine {
namespace {

// The dummy driver plays in real time without a sound card; the tests never wait on it.
class DeviceAudioTest : public testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver that the environment has already chosen.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string failure;
        audio_ = SdlAudioBackend::Open(log_.Sink(), failure);
        ASSERT_NE(audio_, nullptr) << failure;
    }

    // Declared before audio_, so it is destroyed after the backend that was given its sink.
    LogRecorder log_;
    std::unique_ptr<SdlAudioBackend> audio_;
};

TEST_F(DeviceAudioTest, PlaysAndStopsAClipOnASource) {
    const AudioClipHandle clip = audio_->LoadClip(SoundsDir() / "win.wav");
    ASSERT_TRUE(clip.IsValid()) << log_.lines.front();
    const AudioSourceHandle source = audio_->CreateSource();
    EXPECT_FALSE(audio_->IsPlaying(source));
    audio_->Play(source, clip);
    EXPECT_TRUE(audio_->IsPlaying(source));
    // A paused clip still counts as playing; only Stop ends it here.
    audio_->PauseAll();
    EXPECT_TRUE(audio_->IsPlaying(source));
    audio_->ResumeAll();
    audio_->Stop(source);
    EXPECT_FALSE(audio_->IsPlaying(source));
}

// Both backends must agree to within a millisecond, so game timing is the same with or without a
// device.
TEST_F(DeviceAudioTest, DurationsAgreeWithTheSilentBackend) {
    SilentAudioBackend silent;
    for (const char* name : {"swipe.wav", "pan.wav", "win.wav", "lose.wav"}) {
        const std::filesystem::path path = SoundsDir() / name;
        EXPECT_NEAR(audio_->Duration(audio_->LoadClip(path)),
                    silent.Duration(silent.LoadClip(path)), 0.001)
            << name;
    }
}

TEST_F(DeviceAudioTest, AMissingFilePlaysSilently) {
    const AudioClipHandle clip = audio_->LoadClip("/nonexistent/pan.wav");
    EXPECT_FALSE(clip.IsValid());
    ASSERT_EQ(log_.lines.size(), 1u);
    // Finding the text at position 0 checks only the start of the line; the reason after the colon
    // is left open.
    EXPECT_EQ(log_.lines[0].rfind("Cannot load the sound /nonexistent/pan.wav: ", 0), 0u);
    const AudioSourceHandle source = audio_->CreateSource();
    audio_->Play(source, clip);
    EXPECT_FALSE(audio_->IsPlaying(source));
}

}  // namespace
}  // namespace engine
