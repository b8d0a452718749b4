#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <utility>

#include "platform/core/Component.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/data/Reflection.hpp"

namespace level {

// A turn by `degrees` about one axis, a rest, the turn back, a rest, and so on.
class ComplicatedRotation : public engine::Component {
public:
    enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };

    engine::Vector2 timeToRotateMinMax{0.0F};  // the two possible turn durations
    engine::Vector2 timeToWaitStart{0.0F};     // x: rest at the starting orientation
    engine::Vector2 timeToWaitEnd{0.0F};       // y: rest at the turned orientation
    Axis axis = Axis::X;
    int degrees = 360;

    static void Reflect(engine::TypeBuilder<ComplicatedRotation>& type);

    void Start() override;
    void DumpState(nlohmann::json& out) const override;

    void StopMovement();

private:
    void Change();
    engine::Sequence Rotate();

    float timeToWait = 0.0F;
    float timeToRotate = 0.0F;
    engine::Vector3 startRotation{0.0F};
    engine::Quaternion startRot{1.0F, 0.0F, 0.0F, 0.0F};
    engine::Quaternion targetRot{1.0F, 0.0F, 0.0F, 0.0F};
};

}  // namespace level

template <>
struct engine::EnumNames<level::ComplicatedRotation::Axis> {
    using Axis = level::ComplicatedRotation::Axis;
    static constexpr std::array<std::pair<std::string_view, Axis>, 3> kNames{
        {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}}};
};
