/*
 * Decodes the whole file through LoadWav, frees the samples and works the time out from their byte
 * length and format.
 */
#include "platform/audio/WavDuration.hpp"

#include <SDL.h>

#include "platform/audio/WavFile.hpp"

namespace engine {

std::optional<double> ReadWavDuration(const std::filesystem::path& path, std::string& error) {
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    buffer = LoadWav(path, format, length, error);
    if (buffer == nullptr) {
        return std::nullopt;
    }
    SDL_FreeWAV(buffer);
    const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    if (frameBytes <= 0 || format.freq <= 0) {
        error = "no sample format";
        return std::nullopt;
    }
    // For 16-bit mono at 22050 Hz a frame is 2 bytes, so 44100 bytes last 1.0 second.
    return static_cast<double>(length) / frameBytes / format.freq;
}

}  // namespace engine
