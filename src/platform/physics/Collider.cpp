/*
 * Turns a component's transform and local volume into a world-space shape, and books the component
 * in and out of the physics world as it is enabled and disabled. The base supplies kind, centre
 * and axes and leaves the size to FillLocalShape. world_ is null while the collider is not booked,
 * so disabling it and then destroying it removes it only once.
 */
#include "platform/physics/Collider.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"
#include "platform/data/FieldCodec.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace engine {

Collider::~Collider() {
    // Scene teardown frees components without OnDisable; the world must forget us quietly.
    if (world_ != nullptr) {
        world_->Remove(*this, false);
    }
}

WorldShape Collider::ComputeWorldShape() const {
    const Transform& own = transform();
    WorldShape shape;
    shape.kind = Kind();
    // The 1 in w lets the matrix's translation act on center, besides its rotation and scale.
    shape.centre = Vector3(own.WorldMatrix() * Vector4(center, 1.0F));
    shape.axes = glm::mat3_cast(own.Rotation());
    FillLocalShape(shape, own.LossyScale());
    return shape;
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const GameObject* object = &gameObject(); object != nullptr; object = object->Parent()) {
        // The climb starts at the collider's own object, so the nearest enabled body wins and
        // disabled ones are passed over.
        for (Rigidbody* body : object->GetComponents<Rigidbody>()) {
            if (body->Enabled()) {
                return body;
            }
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = engine().System<PhysicsWorld>()) {
        world->Add(*this);
    }
}

void Collider::OnDisable() {
    if (world_ != nullptr) {
        world_->Remove(*this, true);
    }
}

void Collider::DumpState(nlohmann::json& out) const {
    const Bounds bounds = WorldBounds();
    out["kind"] = Kind() == ColliderKind::Box ? "box" : "sphere";
    out["bounds"] = {{"min", FieldCodec<Vector3>::Write(bounds.min)},
                     {"max", FieldCodec<Vector3>::Write(bounds.max)}};
    out["isTrigger"] = isTrigger;
}

}  // namespace engine
