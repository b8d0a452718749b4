#include <SDL.h>

#include "platform/runtime/WindowedRuntime.hpp"

namespace engine {

// /libsdl/<org>/<app>, in the IndexedDB the page's start-up script mounts there.
UserDataFolder WindowedRuntime::PlatformPrefPath() {
    UserDataFolder result;
    if (char* path = SDL_GetPrefPath("PanDash studio", "Pan Dash")) {
        result.folder = std::filesystem::path(path);
        SDL_free(path);
    }
    return result;
}

}  // namespace engine
