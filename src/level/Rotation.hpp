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

// A steady spin about one of the object's own axes (knives, rings).
class Rotation : public engine::Component {
public:
    enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };

    float speed = 0.0F;  // degrees per second; negative turns the other way
    Axis axis = Axis::X;

    static void Reflect(engine::TypeBuilder<Rotation>& type);

    void Start() override;
    void Update() override;
    void DumpState(nlohmann::json& out) const override;

private:
    engine::Vector3 rotationVector{0.0F};
};

}  // namespace level

template <>
struct engine::EnumNames<level::Rotation::Axis> {
    using Axis = level::Rotation::Axis;
    static constexpr std::array<std::pair<std::string_view, Axis>, 3> kNames{
        {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}}};
};
