/*
 * Picks the default assets folder and words the refusal of an unusable one. Both checks use the
 * error_code overloads, so a path that cannot be read gives an answer instead of an exception.
 */
#include "platform/runtime/AssetsLocation.hpp"

#include <system_error>

#include <SDL.h>

#include "platform/services/ShortText.hpp"

namespace engine {

std::filesystem::path DefaultAssetsDir(const std::filesystem::path& builtIn) {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return builtIn;
    }
    // With the base "/opt/game/bin/" this gives "/opt/game/share/pan-dash". The path copies the
    // string, so SDL's buffer can be freed right after.
    const std::filesystem::path installed =
        (std::filesystem::path(base) / kInstalledAssets).lexically_normal();
    SDL_free(base);
    std::error_code error;
    return std::filesystem::is_regular_file(installed / "scenes/build.json", error) ? installed
                                                                                    : builtIn;
}

std::optional<std::string> CheckAssetsFolder(const std::filesystem::path& folder) {
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (!error && std::filesystem::is_directory(status)) {
        return std::nullopt;
    }
    const std::string reason =
        error ? error.message() : std::make_error_code(std::errc::not_a_directory).message();
    return ShortText(folder.string(), 200) + ": not an assets folder: " + reason;
}

}  // namespace engine
