#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box in a mesh's own space.
struct LocalBounds {
    glm::vec3 min{-0.5f};
    glm::vec3 max{0.5f};
};

// What an orthographic camera can show, for culling before anything is batched: a box placed
// by a model matrix is tested against the clip box through its bounding box in clip space, so
// a test costs two matrix-vector products and no corner walk.
class ViewVolume {
public:
    // viewProjection must be affine (an orthographic projection times a view).
    explicit ViewVolume(const glm::mat4& viewProjection) : viewProjection_(viewProjection) {}

    // Whether any of the box can be on screen. A footprint spread above zero widens the box in
    // world x and z to that many times its larger half width, so a blob shadow laid under it
    // keeps it drawn while the shadow shows.
    bool Sees(const glm::mat4& model, const LocalBounds& bounds,
              float footprintSpread = 0.0f) const;

private:
    glm::mat4 viewProjection_;
};

}  // namespace engine
