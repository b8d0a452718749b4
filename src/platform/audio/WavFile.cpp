/*
 * Reads the whole file into memory under a size limit, then lets SDL decode it from there.
 */
#include "platform/audio/WavFile.hpp"

#include "platform/services/FileIo.hpp"

namespace engine {

namespace {
constexpr ReadLimit kSoundReadLimit{"a sound file", 16 * 1024 * 1024};
}  // namespace

Uint8* LoadWav(const std::filesystem::path& path, SDL_AudioSpec& format, Uint32& length,
               std::string& error) {
    const FileBytes file = ReadFileBytes(path, kSoundReadLimit);
    if (!file.bytes) {
        error = file.error;
        return nullptr;
    }
    Uint8* samples = nullptr;
    SDL_RWops* bytes = SDL_RWFromConstMem(file.bytes->data(), static_cast<int>(file.bytes->size()));
    // The 1 makes SDL close the stream even when decoding fails. The samples are SDL's own
    // allocation, so they outlive the file's bytes.
    if (bytes == nullptr || SDL_LoadWAV_RW(bytes, 1, &format, &samples, &length) == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    return samples;
}

}  // namespace engine
