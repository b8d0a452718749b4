/*
 * Checks the backend that makes no sound but keeps time, so that code waiting for a clip to end
 * still works. Its clock moves only through Advance, and nearly all checks place that clock just
 * before or just after the end of one half-second clip.
 */
#include "platform/audio/SilentAudioBackend.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "AudioTestFiles.hpp"

namespace engine {
namespace {

class SilentAudioTest : public testing::Test {
protected:
    // The members are built in declaration order, so the log exists before the backend receives
    // its sink.
    SilentAudioTest() : half_("half.wav", 11025, 22050), audio_(log_.Sink()) {}

    TemporaryWav half_;  // 0.5 s
    LogRecorder log_;
    SilentAudioBackend audio_;
};

// The clock reads 0.3, then 0.49, then 0.51 s, which brackets the clip's end at 0.5 s.
TEST_F(SilentAudioTest, PlaysForTheClipsDurationOnTheAdvancedClock) {
    const AudioClipHandle clip = audio_.LoadClip(half_.Path());
    ASSERT_TRUE(clip.IsValid());
    EXPECT_DOUBLE_EQ(audio_.Duration(clip), 0.5);
    const AudioSourceHandle source = audio_.CreateSource();
    EXPECT_FALSE(audio_.IsPlaying(source));
    audio_.Play(source, clip);
    EXPECT_TRUE(audio_.IsPlaying(source));
    audio_.Advance(0.3);
    EXPECT_TRUE(audio_.IsPlaying(source));
    audio_.Advance(0.19);
    EXPECT_TRUE(audio_.IsPlaying(source));
    audio_.Advance(0.02);
    EXPECT_FALSE(audio_.IsPlaying(source));
    EXPECT_TRUE(log_.lines.empty());
}

// In all 0.8 s pass, more than the clip's length, but only 0.4 s of them since the second Play.
TEST_F(SilentAudioTest, PlayingAgainRestartsAndStopEnds) {
    const AudioClipHandle clip = audio_.LoadClip(half_.Path());
    const AudioSourceHandle source = audio_.CreateSource();
    audio_.Play(source, clip);
    audio_.Advance(0.4);
    audio_.Play(source, clip);
    audio_.Advance(0.4);
    EXPECT_TRUE(audio_.IsPlaying(source));
    audio_.Stop(source);
    EXPECT_FALSE(audio_.IsPlaying(source));
}

// At the end the first source is 0.6 s into its clip and the second 0.3 s.
TEST_F(SilentAudioTest, SourcesAreIndependentChannels) {
    const AudioClipHandle clip = audio_.LoadClip(half_.Path());
    const AudioSourceHandle first = audio_.CreateSource();
    const AudioSourceHandle second = audio_.CreateSource();
    audio_.Play(first, clip);
    audio_.Advance(0.3);
    audio_.Play(second, clip);
    audio_.Advance(0.3);
    EXPECT_FALSE(audio_.IsPlaying(first));
    EXPECT_TRUE(audio_.IsPlaying(second));
}

// The 10 s spent paused do not count: the clip goes on from 0.4 to 0.45 s and is over at 0.51 s.
TEST_F(SilentAudioTest, PausedClipsHoldTheirPlaceUntilResumed) {
    const AudioClipHandle clip = audio_.LoadClip(half_.Path());
    const AudioSourceHandle source = audio_.CreateSource();
    audio_.Play(source, clip);
    audio_.Advance(0.4);
    audio_.PauseAll();
    audio_.Advance(10.0);
    EXPECT_TRUE(audio_.IsPlaying(source));
    audio_.ResumeAll();
    audio_.Advance(0.05);
    EXPECT_TRUE(audio_.IsPlaying(source));
    audio_.Advance(0.06);
    EXPECT_FALSE(audio_.IsPlaying(source));
}

TEST_F(SilentAudioTest, ABadFileGivesAnInvalidClipThatPlaysSilently) {
    // Placed beside half.wav, so it goes away with that folder. The inner braces on the next line
    // close the stream, which puts the text on disk before it is loaded.
    const std::filesystem::path text = half_.Path().parent_path() / "notes.wav";
    { std::ofstream(text) << "not a sound"; }
    for (const std::filesystem::path& path :
         {std::filesystem::path("/nonexistent/swipe.wav"), text}) {
        // Each bad path must add exactly one line, so the count starts afresh.
        log_.lines.clear();
        const AudioClipHandle clip = audio_.LoadClip(path);
        EXPECT_FALSE(clip.IsValid());
        ASSERT_EQ(log_.lines.size(), 1u);
        EXPECT_EQ(log_.lines[0].rfind("Cannot load the sound " + path.string() + ": ", 0), 0u)
            << log_.lines[0];
        EXPECT_EQ(audio_.Duration(clip), 0.0);
        const AudioSourceHandle source = audio_.CreateSource();
        // A valid clip plays first, to show that an invalid one still replaces it.
        audio_.Play(source, audio_.LoadClip(half_.Path()));
        audio_.Play(source, clip);  // cuts the valid clip, plays nothing
        EXPECT_FALSE(audio_.IsPlaying(source));
    }
}

// Handle 5 was never created, and a default handle is reported as 0. Play and Stop log the unknown
// source, while IsPlaying just answers false and adds no line.
TEST_F(SilentAudioTest, UnknownSourcesAreReportedNotTouched) {
    audio_.Play(AudioSourceHandle{5}, AudioClipHandle{});
    audio_.Stop(AudioSourceHandle{});
    EXPECT_FALSE(audio_.IsPlaying(AudioSourceHandle{5}));
    EXPECT_EQ(log_.lines, (std::vector<std::string>{"Play: audio source 5 does not exist",
                                                    "Stop: audio source 0 does not exist"}));
}

}  // namespace
}  // namespace engine
