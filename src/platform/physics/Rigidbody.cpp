/*
 * Books a body in and out of the physics world and holds a requested move until PhysicsStep
 * applies it. Until then position() answers the transform's present place, and a second
 * MovePosition replaces the first.
 */
#include "platform/physics/Rigidbody.hpp"

#include "platform/core/Engine.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace engine {

Rigidbody::~Rigidbody() {
    if (world_ != nullptr) {
        world_->Remove(*this);
    }
}

Vector3 Rigidbody::position() const {
    return transform().Position();
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = engine().System<PhysicsWorld>()) {
        world->Add(*this);
    }
}

void Rigidbody::OnDisable() {
    if (world_ != nullptr) {
        world_->Remove(*this);
    }
}

void Rigidbody::ApplyPendingMove() {
    if (pendingPosition_) {
        transform().SetPosition(*pendingPosition_);
        pendingPosition_.reset();
    }
}

}  // namespace engine
