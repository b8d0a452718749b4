/*
 * Checks the shipped sound files themselves, one test per file: present, small, in the expected
 * format, of sensible length and level.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "AudioTestFiles.hpp"

namespace engine {
namespace {

class SoundAssetTest : public testing::TestWithParam<const char*> {};

TEST_P(SoundAssetTest, IsAShortSixteenBitMonoClip) {
    const std::filesystem::path path = SoundsDir() / GetParam();
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_LT(std::filesystem::file_size(path), 100u * 1024u);
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // SDL allocates the buffer, and it has to be freed with SDL_FreeWAV once the samples have been
    // read.
    ASSERT_NE(SDL_LoadWAV(path.c_str(), &format, &buffer, &length), nullptr) << SDL_GetError();
    EXPECT_EQ(format.freq, 22050);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.format, AUDIO_S16LSB);
    // A 16-bit mono sample takes 2 bytes, so 44100 bytes are one second.
    const double seconds = static_cast<double>(length) / 2.0 / 22050.0;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 1.5);
    // Not silent, and not clipped.
    const auto* samples = reinterpret_cast<const Sint16*>(buffer);
    int peak = 0;
    for (Uint32 i = 0; i < length / 2; ++i) {
        // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    SDL_FreeWAV(buffer);
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 32767);
}

INSTANTIATE_TEST_SUITE_P(Effects, SoundAssetTest,
                         testing::Values("swipe.wav", "pan.wav", "win.wav", "lose.wav"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Test names may not contain a dot, so "swipe.wav" becomes "swipe".
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace engine
