/*
 * Turns a picture file into an RgbaImage in two stages that can each fail: reading the bytes under
 * a size cap, then decoding them with stb_image. Either failure goes to the caller's sink and ends
 * in nullopt, so a returned image is fully decoded.
 */
#include "platform/render/ImageFile.hpp"

#include <string>

#include <stb_image.h>

#include "platform/services/FileIo.hpp"

namespace engine {

namespace {
// Our icons are 256 x 256 PNGs of a few KB; a picture far beyond that is not one of ours.
constexpr ReadLimit kPictureReadLimit{"a picture file", 16 * 1024 * 1024};
}  // namespace

std::optional<RgbaImage> LoadImageFile(const std::filesystem::path& path,
                                       const DiagnosticSink& sink) {
    int width = 0;
    int height = 0;
    int channels = 0;
    const FileBytes file = ReadFileBytes(path, kPictureReadLimit);
    if (!file.bytes) {
        sink(DiagnosticLevel::Error,
             "Cannot load the picture " + path.string() + ": " + file.error);
        return std::nullopt;
    }
    // The final 4 makes stb_image expand the picture to RGBA, so the copy below counts four bytes
    // per pixel whatever channels reports for the file.
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.bytes->data()),
                              static_cast<int>(file.bytes->size()), &width, &height, &channels, 4);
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
