/*
 * Checks the mixer on tiny hand-written clips, so every output sample can be worked out by hand.
 * Voices are added, given a clip, and moved forward by each call to Mix.
 */
#include "platform/audio/SampleMixer.hpp"

#include <array>

#include <gtest/gtest.h>

namespace engine {
namespace {

// 30000 + 10000 passes the 16-bit limit and becomes 32767. The shorter clip then drops out, which
// leaves 7 alone, and 0 after both have ended.
TEST(SampleMixer, SumsTheVoicesAndClampsToSixteenBits) {
    SampleMixer mixer;
    const SampleMixer::Clip loud{30000, -30000, 1000, 7};
    const SampleMixer::Clip quiet{10000, -10000, 2000};
    mixer.Play(mixer.AddVoice(), &loud);
    mixer.Play(mixer.AddVoice(), &quiet);
    std::array<std::int16_t, 5> out{};
    // Filling with 99 proves that Mix overwrites the buffer, even where no voice has samples left.
    out.fill(99);
    mixer.Mix(out);
    EXPECT_EQ(out, (std::array<std::int16_t, 5>{32767, -32768, 3000, 7, 0}));
}

TEST(SampleMixer, AVoicePlaysItsClipOnceAcrossBuffers) {
    SampleMixer mixer;
    const SampleMixer::Clip clip{1, 2, 3, 4, 5};
    const std::size_t voice = mixer.AddVoice();
    mixer.Play(voice, &clip);
    std::array<std::int16_t, 3> out{};
    mixer.Mix(out);
    EXPECT_EQ(out, (std::array<std::int16_t, 3>{1, 2, 3}));
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.Mix(out);
    EXPECT_EQ(out, (std::array<std::int16_t, 3>{4, 5, 0}));
    EXPECT_FALSE(mixer.IsPlaying(voice));
    mixer.Mix(out);
    EXPECT_EQ(out, (std::array<std::int16_t, 3>{0, 0, 0}));
}

TEST(SampleMixer, ANewClipCutsTheOldOneOffAndStartsFromItsBeginning) {
    SampleMixer mixer;
    const SampleMixer::Clip first{1, 1, 1, 1};
    const SampleMixer::Clip second{5, 6};
    const std::size_t voice = mixer.AddVoice();
    mixer.Play(voice, &first);
    std::array<std::int16_t, 2> out{};
    mixer.Mix(out);
    mixer.Play(voice, &second);
    mixer.Mix(out);
    EXPECT_EQ(out, (std::array<std::int16_t, 2>{5, 6}));
    // A null clip silences the voice.
    mixer.Play(voice, nullptr);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

}  // namespace
}  // namespace engine
