#pragma once

#include <cstdint>
#include <vector>

namespace sfxgen {

inline constexpr int kSampleRate = 22050;

// The game's four effects, synthesised from a seed so every run writes the same files.
std::vector<float> SwipeWhoosh(std::uint64_t seed);  // band-passed noise sweeping up and down
std::vector<float> PanSizzle(std::uint64_t seed);    // a metal clang over frying crackle
std::vector<float> WinArpeggio();                    // a rising major arpeggio
std::vector<float> LoseTone();                       // a falling, wavering tone

}  // namespace sfxgen
