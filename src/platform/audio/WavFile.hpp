#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace engine {

// SDL's WAV decoder on the bytes of the file reader, so a sound file is only ever a regular file
// of at most 16 MiB (ours are 35 KB): a FIFO or a device in its place is refused, not waited on.
// The samples, to be freed with SDL_FreeWAV, or nullptr with the reason in `error`.
Uint8* LoadWav(const std::filesystem::path& path, SDL_AudioSpec& format, Uint32& length,
               std::string& error);

}  // namespace engine
