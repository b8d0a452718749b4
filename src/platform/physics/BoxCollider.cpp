/*
 * Registers the box's fields for reflection and derives its world half extents.
 */
#include "platform/physics/BoxCollider.hpp"

namespace engine {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    type.Field("center", &Collider::center)
        .Field("size", &BoxCollider::size)
        .Field("isTrigger", &Collider::isTrigger);
}

void BoxCollider::FillLocalShape(WorldShape& shape, const Vector3& lossyScale) const {
    // The absolute value keeps mirrored scales positive: size 2 at scale -3 gives 3.
    shape.halfExtents = glm::abs(size * lossyScale) * 0.5F;
}

}  // namespace engine
