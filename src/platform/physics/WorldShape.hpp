#pragma once

#include <glm/mat3x3.hpp>

#include "platform/core/MathUtil.hpp"

namespace engine {

enum class ColliderKind { Box, Sphere };

// An axis-aligned box in world space.
struct Bounds {
    Vector3 min{0.0F};
    Vector3 max{0.0F};
};

// A collider's volume in world space: a box (centre, unit axes, half extents) or a sphere.
struct WorldShape {
    ColliderKind kind = ColliderKind::Box;
    Vector3 centre{0.0F};
    glm::mat3 axes{1.0F};  // columns: the box's own x, y and z in world space
    Vector3 halfExtents{0.0F};
    float radius = 0.0F;

    Bounds Aabb() const;
};

// True when the volumes overlap or touch.
bool Overlaps(const WorldShape& a, const WorldShape& b);

}  // namespace engine
