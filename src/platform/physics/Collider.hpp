#pragma once

#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/physics/WorldShape.hpp"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A volume that takes part in contacts, ray casts and pointer picking. It follows its object's
// world transform (scale included). Without a Rigidbody on its object or an ancestor it is
// static. A trigger reports overlaps instead of collisions; isTrigger may change at any time.
class Collider : public Component {
public:
    Vector3 center{0.0F};
    bool isTrigger = false;

    ~Collider() override;

    virtual ColliderKind Kind() const = 0;
    WorldShape ComputeWorldShape() const;
    Bounds WorldBounds() const { return ComputeWorldShape().Aabb(); }
    // The enabled body that moves this collider, or null for a static one.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void DumpState(nlohmann::json& out) const override;

protected:
    // The shape in the object's own space, before its world scale and rotation.
    virtual void FillLocalShape(WorldShape& shape, const Vector3& lossyScale) const = 0;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    std::uint32_t proxy_ = 0;
};

}  // namespace engine
