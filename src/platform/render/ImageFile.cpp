#include "platform/render/ImageFile.hpp"

#include <algorithm>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

std::optional<RgbaImage> LoadImageFile(const std::filesystem::path& path,
                                       const DiagnosticSink& sink, glm::ivec2 svgSize) {
    SDL_Surface* loaded = nullptr;
    if (path.extension() == ".svg" && svgSize.x > 0 && svgSize.y > 0) {
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            loaded = IMG_LoadSizedSVG_RW(file, svgSize.x, svgSize.y);
            SDL_RWclose(file);
        }
    } else {
        loaded = IMG_Load(path.c_str());
    }
    if (loaded == nullptr) {
        sink(DiagnosticLevel::Error,
             "Cannot load the picture " + path.string() + ": " + IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        sink(DiagnosticLevel::Error,
             "Cannot convert the picture " + path.string() + ": " + SDL_GetError());
        return std::nullopt;
    }
    RgbaImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    image.pixels.resize(rowBytes * static_cast<std::size_t>(image.height));
    SDL_LockSurface(rgba);
    for (int row = 0; row < image.height; ++row) {
        const auto* source = static_cast<const std::uint8_t*>(rgba->pixels) +
                             static_cast<std::ptrdiff_t>(row) * rgba->pitch;
        std::copy_n(source, rowBytes,
                    image.pixels.begin() +
                        static_cast<std::ptrdiff_t>(row) * static_cast<std::ptrdiff_t>(rowBytes));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine
