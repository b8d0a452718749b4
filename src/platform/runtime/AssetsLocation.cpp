#include "platform/runtime/AssetsLocation.hpp"

#include <system_error>

#include <SDL.h>

namespace engine {

std::filesystem::path DefaultAssetsDir(const std::filesystem::path& builtIn) {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return builtIn;
    }
    const std::filesystem::path installed =
        (std::filesystem::path(base) / kInstalledAssets).lexically_normal();
    SDL_free(base);
    std::error_code error;
    return std::filesystem::is_regular_file(installed / "scenes/build.json", error) ? installed
                                                                                    : builtIn;
}

}  // namespace engine
