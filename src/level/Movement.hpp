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

// Up and down along the parent's vertical axis (presses, moving blocks): every leg accelerates
// from rest and ends on the exact end point, with rests at the top and at the bottom.
class Movement : public engine::Component {
public:
    enum class Dir : std::int32_t { UP = 0, DOWN = 1, RIGHT = 2, LEFT = 3 };

    engine::Vector2 timeToFall{0.0F};      // the two possible downward leg lengths
    engine::Vector2 timeToRaise{0.0F};     // the two possible upward leg lengths
    engine::Vector2 timeToWaitUp{0.0F};    // rest at the top, minimum and maximum
    engine::Vector2 timeToWaitDown{0.0F};  // rest at the bottom, minimum and maximum
    float height = 0.0F;
    Dir startPos = Dir::UP;  // where the current leg ends; only UP and DOWN move

    static void Reflect(engine::TypeBuilder<Movement>& type);

    void Start() override;
    void DumpState(nlohmann::json& out) const override;

    // Freezes the object where it is, for good.
    void StopMovement();

private:
    void Change();
    engine::Sequence Move();

    float fallTime = 0.0F;
    float raiseTime = 0.0F;
    float waitUpTIme = 0.0F;
    float waitDownTIme = 0.0F;
    float timeToMove = 0.0F;
    engine::Vector3 targetPosition{0.0F};
    float timeToWait = 0.0F;
    float acceleration = 0.0F;
    float distance = 0.0F;
};

}  // namespace level

template <>
struct engine::EnumNames<level::Movement::Dir> {
    using Dir = level::Movement::Dir;
    static constexpr std::array<std::pair<std::string_view, Dir>, 4> kNames{
        {{"UP", Dir::UP}, {"DOWN", Dir::DOWN}, {"RIGHT", Dir::RIGHT}, {"LEFT", Dir::LEFT}}};
};
