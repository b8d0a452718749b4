/*
 * Exposes the sphere's fields to reflection and sizes its world shape: a radius of 0.5 under scale
 * (2, -3, 1) becomes 0.5 * 3 = 1.5.
 */
#include "platform/physics/SphereCollider.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    type.Field("center", &Collider::center)
        .Field("radius", &SphereCollider::radius, AtLeast(0.0))
        .Field("isTrigger", &Collider::isTrigger);
}

void SphereCollider::FillLocalShape(WorldShape& shape, const Vector3& lossyScale) const {
    const Vector3 scale = glm::abs(lossyScale);
    shape.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
}

}  // namespace engine
