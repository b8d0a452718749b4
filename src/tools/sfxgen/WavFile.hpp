#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace sfxgen {

// A 16-bit PCM mono RIFF/WAVE file; samples are clipped to [-1, 1].
std::vector<std::uint8_t> EncodeWav16Mono(std::span<const float> samples, int sampleRate);
bool WriteWav16Mono(const std::filesystem::path& path, std::span<const float> samples,
                    int sampleRate);

}  // namespace sfxgen
