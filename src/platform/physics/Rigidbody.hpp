#pragma once

#include <optional>

#include "platform/core/Component.hpp"
#include "platform/core/MathUtil.hpp"

namespace engine {

class PhysicsWorld;

// A kinematic body: game code moves it, nothing simulates it. Colliders on its object and
// below it move with it and count as moving in contacts.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // Takes effect in the next physics step, before contacts are found.
    void MovePosition(const Vector3& worldPosition) { pendingPosition_ = worldPosition; }
    Vector3 position() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void ApplyPendingMove();

    std::optional<Vector3> pendingPosition_;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
