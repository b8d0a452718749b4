/*
 * Tells whether two world-space volumes overlap and finds the axis-aligned bounds of one. Overlaps
 * picks a test by the two kinds and hands a mixed pair over sphere first. Touching counts as
 * overlapping in all three tests.
 */
#include "platform/physics/WorldShape.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool SpheresOverlap(const WorldShape& a, const WorldShape& b) {
    const Vector3 offset = b.centre - a.centre;
    const float reach = a.radius + b.radius;
    // Comparing squares saves a root: radii 1 and 2 at distance 3 give 9 <= 9, a touch.
    return glm::dot(offset, offset) <= reach * reach;
}

bool SphereBoxOverlap(const WorldShape& sphere, const WorldShape& box) {
    const Vector3 local = glm::transpose(box.axes) * (sphere.centre - box.centre);
    // The clamp finds the box point nearest the sphere's centre. A centre inside the box is its
    // own nearest point, so the gap is zero and the test passes.
    const Vector3 nearest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    const Vector3 gap = local - nearest;
    return glm::dot(gap, gap) <= sphere.radius * sphere.radius;
}

float ProjectedRadius(const WorldShape& box, const Vector3& axis) {
    float radius = 0.0F;
    for (int k = 0; k < 3; ++k) {
        // Each half edge adds its shadow on the axis, whatever its sign, giving half the box's
        // extent along it.
        radius += box.halfExtents[k] * std::abs(glm::dot(box.axes[k], axis));
    }
    return radius;
}

bool SeparatedAlong(const WorldShape& a, const WorldShape& b, const Vector3& axis) {
    // The axis need not have unit length, because both sides grow with it; the raw cross products
    // rely on that.
    return std::abs(glm::dot(b.centre - a.centre, axis)) >
           ProjectedRadius(a, axis) + ProjectedRadius(b, axis);
}

// Separating axes: the face normals of both boxes and the cross products of their edges.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    for (int i = 0; i < 3; ++i) {
        if (SeparatedAlong(a, b, a.axes[i]) || SeparatedAlong(a, b, b.axes[i])) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const Vector3 axis = glm::cross(a.axes[i], b.axes[j]);
            // Parallel edges give no new axis; the face normals already covered them.
            if (glm::dot(axis, axis) > 1e-10F && SeparatedAlong(a, b, axis)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

Bounds WorldShape::Aabb() const {
    Vector3 extent(radius);
    if (kind == ColliderKind::Box) {
        // Absolute axes add up each edge's reach: half extents of 1 turned 45 degrees about z
        // reach 0.707 + 0.707 = 1.414 in x.
        const glm::mat3 absolute(glm::abs(axes[0]), glm::abs(axes[1]), glm::abs(axes[2]));
        extent = absolute * halfExtents;
    }
    return {centre - extent, centre + extent};
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
    if (a.kind == ColliderKind::Sphere && b.kind == ColliderKind::Sphere) {
        return SpheresOverlap(a, b);
    }
    if (a.kind == ColliderKind::Sphere) {
        return SphereBoxOverlap(a, b);
    }
    if (b.kind == ColliderKind::Sphere) {
        return SphereBoxOverlap(b, a);
    }
    return BoxesOverlap(a, b);
}

}  // namespace engine
