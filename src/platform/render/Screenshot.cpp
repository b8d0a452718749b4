/*
 * Checks a bottom-first RGBA buffer against its stated size, flips its rows and hands the result
 * to stb as a PNG, reporting failures through the sink.
 */
#include "platform/render/Screenshot.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace engine {

bool WritePng(const std::filesystem::path& path, std::span<const std::uint8_t> pixels, int width,
              int height, const DiagnosticSink& sink) {
    // Negative sizes are clamped before the cast, which would otherwise wrap to huge values. A 2 x
    // 2 picture expects 16 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(std::max(width, 0)) * 4;
    const std::size_t expected = rowBytes * static_cast<std::size_t>(std::max(height, 0));
    if (width <= 0 || height <= 0 || pixels.size() != expected) {
        sink(DiagnosticLevel::Error, "Cannot write " + path.string() + ": " +
                                         std::to_string(pixels.size()) + " bytes for a " +
                                         std::to_string(width) + " x " + std::to_string(height) +
                                         " picture");
        return false;
    }
    std::vector<std::uint8_t> topFirst(expected);
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        // With a height of 3, output rows 0, 1, 2 come from source rows 2, 1, 0.
        const std::size_t sourceRow = static_cast<std::size_t>(height) - 1 - row;
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(sourceRow * rowBytes), rowBytes,
                    topFirst.begin() + static_cast<std::ptrdiff_t>(row * rowBytes));
    }
    // stb returns 0 on failure; rowBytes is the stride of the tightly packed rows.
    if (stbi_write_png(path.c_str(), width, height, 4, topFirst.data(),
                       static_cast<int>(rowBytes)) == 0) {
        sink(DiagnosticLevel::Error, "Cannot write " + path.string());
        return false;
    }
    return true;
}

}  // namespace engine
