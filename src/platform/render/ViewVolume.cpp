#include "platform/render/ViewVolume.hpp"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/mat3x3.hpp>

namespace engine {
namespace {

// A box centred on `centre` with half sizes `half`, after an affine map: its bounding box.
void MapBox(const glm::mat4& map, glm::vec3& centre, glm::vec3& half) {
    const glm::mat3 linear(map);
    glm::mat3 magnitude;
    for (int column = 0; column < 3; ++column) {
        magnitude[column] = glm::abs(linear[column]);
    }
    centre = glm::vec3(map * glm::vec4(centre, 1.0f));
    half = magnitude * half;
}

// Clip space ends at +-1; the margin keeps boxes that only touch the edge drawn.
constexpr float kClipEdge = 1.0f + 1e-4f;

}  // namespace

bool ViewVolume::Sees(const glm::mat4& model, const LocalBounds& bounds,
                      float footprintSpread) const {
    glm::vec3 centre = 0.5f * (bounds.min + bounds.max);
    glm::vec3 half = 0.5f * (bounds.max - bounds.min);
    MapBox(model, centre, half);
    if (footprintSpread > 0.0f) {
        const float footprint = std::max(half.x, half.z) * footprintSpread;
        half.x = std::max(half.x, footprint);
        half.z = std::max(half.z, footprint);
    }
    MapBox(viewProjection_, centre, half);
    const glm::vec3 nearest = glm::abs(centre) - half;
    return nearest.x <= kClipEdge && nearest.y <= kClipEdge && nearest.z <= kClipEdge;
}

}  // namespace engine
