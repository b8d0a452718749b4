#pragma once

#include "platform/data/Reflection.hpp"
#include "platform/physics/Collider.hpp"

namespace engine {

// A sphere stays round under any scale: its radius grows with the largest scale axis.
class SphereCollider : public Collider {
public:
    float radius = 0.5F;

    static void Reflect(TypeBuilder<SphereCollider>& type);
    ColliderKind Kind() const override { return ColliderKind::Sphere; }

protected:
    void FillLocalShape(WorldShape& shape, const Vector3& lossyScale) const override;
};

}  // namespace engine
