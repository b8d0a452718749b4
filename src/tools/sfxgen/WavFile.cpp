/*
 * Turns float samples into the bytes of a WAV file and writes them to disk. EncodeWav16Mono builds
 * the whole file in memory through a ByteWriter, the 44-byte header first and then two bytes per
 * sample. WriteWav16Mono saves that buffer in a single write, replacing an existing file.
 */
#include "tools/sfxgen/WavFile.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>
#include <utility>

namespace sfxgen {
namespace {

// Writes little-endian fields into a buffer sized up front.
class ByteWriter {
public:
    // The size must cover everything written later: at_ only moves forward and is not checked
    // against the end.
    explicit ByteWriter(std::size_t size) : bytes_(size) {}

    void Text(std::string_view text) {
        for (char c : text) {
            bytes_[at_++] = static_cast<std::uint8_t>(c);
        }
    }
    void Number(std::uint32_t value, int byteCount) {
        for (int i = 0; i < byteCount; ++i) {
            // The lowest byte goes first: 22050 is 0x5622 and is written in four bytes as 22 56 00
            // 00.
            bytes_[at_++] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
        }
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<std::uint8_t> EncodeWav16Mono(std::span<const float> samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    ByteWriter out(44 + dataBytes);
    out.Text("RIFF");
    // This size leaves out the first 8 bytes, the RIFF tag and the size itself. Three samples make
    // 6 data bytes, a 50-byte file and a 42 here.
    out.Number(36 + dataBytes, 4);
    out.Text("WAVE");
    out.Text("fmt ");
    out.Number(16, 4);        // format chunk size
    out.Number(1, 2);         // PCM
    out.Number(1, 2);         // mono
    out.Number(rate, 4);      // samples per second
    out.Number(rate * 2, 4);  // bytes per second
    out.Number(2, 2);         // bytes per frame
    out.Number(16, 2);        // bits per sample
    out.Text("data");
    out.Number(dataBytes, 4);
    for (float sample : samples) {
        // Clamping comes first so that the result fits 16 bits: 0.8 becomes 26214, and anything
        // below -1 becomes -32767.
        const auto value =
            static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        out.Number(static_cast<std::uint16_t>(value), 2);
    }
    return out.Take();
}

bool WriteWav16Mono(const std::filesystem::path& path, std::span<const float> samples,
                    int sampleRate) {
    const std::vector<std::uint8_t> bytes = EncodeWav16Mono(samples, sampleRate);
    // Binary mode keeps sample bytes that equal a newline from being translated on Windows.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace sfxgen
