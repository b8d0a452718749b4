#include "platform/render/ImageFile.hpp"

#include <string>

#include <stb_image.h>

namespace engine {

std::optional<RgbaImage> LoadImageFile(const std::filesystem::path& path,
                                       const DiagnosticSink& sink) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        sink(DiagnosticLevel::Error,
             "Cannot load the picture " + path.string() + ": " + stbi_failure_reason());
        return std::nullopt;
    }
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(
        pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
