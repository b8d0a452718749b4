#pragma once

#include "platform/render/RenderTypes.hpp"

namespace engine {

// The next smaller level of a picture's mipmap chain: each texel is the average of up to 2 x 2
// texels above it (an odd edge folds its last texel into the one before). Colours are weighted
// by their alpha, so the transparent ground around an icon does not darken its rim as the
// picture shrinks.
RgbaImage HalfSizeLevel(const RgbaImage& image);

}  // namespace engine
