#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/data/Reflection.hpp"

namespace level {

// A pulse between two scales with rests at both ends (the scaling ring).
class Scaling : public engine::Component {
public:
    engine::Vector3 minScale{1.0F};  // also the scale at start
    engine::Vector3 maxScale{1.0F};
    float timeToScale = 0.0F;                  // every growth and every shrink
    engine::Vector2 timeToWaitStartEnd{0.0F};  // x: rest at minScale, y: rest at maxScale

    static void Reflect(engine::TypeBuilder<Scaling>& type);

    void Start() override;
    void DumpState(nlohmann::json& out) const override;

private:
    void Change();
    engine::Sequence Move();

    engine::Vector3 targetScale{1.0F};
    engine::Vector3 startScale{1.0F};
    float timeToWait = 0.0F;
};

}  // namespace level
