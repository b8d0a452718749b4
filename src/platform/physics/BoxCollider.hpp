/*
 * A collider with a box shape, whose size holds full edge lengths before scaling; Kind tells
 * callers which subclass to cast to.
 */
#pragma once

#include "platform/data/Reflection.hpp"
#include "platform/physics/Collider.hpp"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 size{1.0F};

    static void Reflect(TypeBuilder<BoxCollider>& type);
    ColliderKind Kind() const override { return ColliderKind::Box; }

protected:
    void FillLocalShape(WorldShape& shape, const Vector3& lossyScale) const override;
};

}  // namespace engine
