/*
 * Draws an SVG file at the wanted size through SDL_image and copies the result into an RgbaImage.
 * The surface is first converted to a fixed byte order, then copied row by row without padding;
 * both surfaces are freed here.
 */
#include "SvgRaster.hpp"

#include <algorithm>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

namespace iconbake {

std::optional<engine::RgbaImage> RasteriseSvg(const std::filesystem::path& svg, int size,
                                              const engine::DiagnosticSink& sink) {
    SDL_Surface* loaded = nullptr;
    if (SDL_RWops* file = SDL_RWFromFile(svg.c_str(), "rb")) {
        // This call leaves the stream open, so it is closed below.
        loaded = IMG_LoadSizedSVG_RW(file, size, size);
        SDL_RWclose(file);
    }
    // RGBA32 means the bytes R, G, B, A in memory on any platform.
    SDL_Surface* rgba =
        loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        sink(engine::DiagnosticLevel::Error,
             "Cannot rasterise " + svg.string() + ": " + IMG_GetError());
        return std::nullopt;
    }
    engine::RgbaImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    image.pixels.resize(rowBytes * static_cast<std::size_t>(image.height));
    SDL_LockSurface(rgba);
    // Rows may be padded, so `pitch` steps through the source: 256 pixels need 1024 bytes, but the
    // pitch can be larger.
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

}  // namespace iconbake
