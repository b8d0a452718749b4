#include "platform/render/MipChain.hpp"

#include <algorithm>
#include <cstddef>

namespace engine {

RgbaImage HalfSizeLevel(const RgbaImage& image) {
    RgbaImage half;
    half.width = std::max(1, image.width / 2);
    half.height = std::max(1, image.height / 2);
    half.pixels.resize(static_cast<std::size_t>(half.width) *
                       static_cast<std::size_t>(half.height) * 4);
    // Source columns and rows [first, last] fold into one texel; the last texel of a row or
    // column takes in the odd one left over.
    const auto span = [](int index, int halfSize, int fullSize) {
        const int first = index * 2;
        const int last = index == halfSize - 1 ? fullSize - 1 : std::min(first + 1, fullSize - 1);
        return std::pair{first, last};
    };
    std::uint8_t* out = half.pixels.data();
    for (int y = 0; y < half.height; ++y) {
        const auto [top, bottom] = span(y, half.height, image.height);
        for (int x = 0; x < half.width; ++x) {
            const auto [left, right] = span(x, half.width, image.width);
            unsigned weighted[3] = {0, 0, 0};
            unsigned plain[3] = {0, 0, 0};
            unsigned alpha = 0;
            unsigned count = 0;
            for (int row = top; row <= bottom; ++row) {
                for (int column = left; column <= right; ++column) {
                    const glm::u8vec4 texel = image.At(column, row);
                    for (int c = 0; c < 3; ++c) {
                        weighted[c] += static_cast<unsigned>(texel[c]) * texel.a;
                        plain[c] += texel[c];
                    }
                    alpha += texel.a;
                    ++count;
                }
            }
            for (int c = 0; c < 3; ++c) {
                // A fully transparent block keeps its plain average: it is never seen, but the
                // filter still blends it into its neighbours' edges.
                const unsigned value =
                    alpha > 0 ? (weighted[c] + alpha / 2) / alpha : (plain[c] + count / 2) / count;
                *out++ = static_cast<std::uint8_t>(value);
            }
            *out++ = static_cast<std::uint8_t>((alpha + count / 2) / count);
        }
    }
    return half;
}

}  // namespace engine
