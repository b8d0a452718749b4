#include "level/Falling.hpp"

#include <nlohmann/json.hpp>

#include "level/Movement.hpp"
#include "platform/core/Engine.hpp"

namespace level {

namespace {

constexpr float kLifeAfterFall = 3.0F;

void StopMovementsOfSubtree(const engine::GameObject& object) {
    for (Movement* movement : object.GetComponents<Movement>()) {
        movement->StopMovement();
    }
    for (const engine::GameObject* child : object.Children()) {
        if (child->ActiveInHierarchy()) {
            StopMovementsOfSubtree(*child);
        }
    }
}

}  // namespace

void Falling::Reflect(engine::TypeBuilder<Falling>& type) {
    type.Field("isObstacle", &Falling::isObstacle)
        .Operation("Fall", &Falling::Fall)
        .Operation("Death", &Falling::Death);
}

// A resting block has no per-frame work: a long road of them costs nothing until one falls.
void Falling::Awake() {
    SetWantsUpdate(false);
}

void Falling::Update() {
    speed = startSpeed + g * (static_cast<float>(engine().time().GameTime()) - startTime);
    const float drop = speed * engine().time().DeltaTime();
    transform().Translate(transform().Rotation() * engine::Vector3(0.0F, -drop, 0.0F));
}

void Falling::Fall() {
    // Blocks are placed turned about the vertical axis only; anything tilted stays put.
    if (transform().Rotation().z != 0.0F || fall) {
        return;
    }
    fall = true;
    startTime = static_cast<float>(engine().time().GameTime());
    SetWantsUpdate(true);
    // A press standing on the block must not keep moving relative to it while it drops.
    if (Movement* above = gameObject().GetComponentInParent<Movement>()) {
        above->StopMovement();
    }
    StopMovementsOfSubtree(gameObject());
    Invoke("Death", kLifeAfterFall);
}

void Falling::Death() {
    engine().Destroy(&gameObject());
}

void Falling::DumpState(nlohmann::json& out) const {
    out["fall"] = fall;
    out["startTime"] = startTime;
    out["g"] = g;
    out["startSpeed"] = startSpeed;
    out["speed"] = speed;
}

}  // namespace level
