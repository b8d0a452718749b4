#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"

namespace level {

// A road block that may bob up and down above its resting place, and that can sink away.
class Ground : public engine::Component {
public:
    engine::Ref<engine::GameObject> trigger;  // what SetTriggerActive() activates
    bool isMoving = false;
    float height = 0.0F;                     // how far above its resting place the block rises
    engine::Vector2 timeToMoveMinMax{0.0F};  // range of the leg length
    engine::Vector2 timeToWaitMinMax{0.0F};  // range of the rest at the resting place

    static void Reflect(engine::TypeBuilder<Ground>& type);

    void Start() override;
    void DumpState(nlohmann::json& out) const override;

    // Read once, at start.
    void IsMoving(bool moving) { isMoving = moving; }
    void SetTriggerActive();
    // Sinks 50 units along the block's own down axis, then destroys it.
    void Fall();

private:
    engine::Sequence Movement();
    bool CameToNormalPosition();
    engine::Sequence MoveAndDestroy();

    engine::Vector3 defaultPosition{0.0F};
    engine::Vector3 floatingPosition{0.0F};
    engine::Vector3 targetPosition{0.0F};
    float timeToMove = 0.0F;
    float timeToWait = 0.0F;
};

}  // namespace level
