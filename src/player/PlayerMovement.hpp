#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/data/Reflection.hpp"
#include "session/InputTypes.hpp"

namespace player {

using session::InputTypes;

// The runner. It carries the character from turn point to turn point and raises the events the
// rest of the level listens to.
class PlayerMovement : public engine::Component {
public:
    float defaultSpeed = 0.0F;
    float maxSpeed = 0.0F;
    float timeToSpeedUp = 0.0F;
    float timeToSpeedDown = 0.0F;
    float speed = 0.0F;
    float angle = 0.0F;
    engine::Event<> finishEvent;
    engine::Event<> deathEvent;
    float swipeSpeed = 0.0F;
    InputTypes inputType = InputTypes::SWIPE;
    std::vector<engine::Vector3> turnPositions;
    int curTurn = 0;
    bool dead = false;
    engine::Ref<engine::GameObject> deathAnimation;
    engine::Ref<engine::GameObject> tomato;
    engine::Event<> oneBlockGone;
    engine::Vector2Int last2obstacleRoads{-1, -1};
    float timeToCoolSwipe = 0.0F;
    engine::Vector2 last2swipes{0.0F, 0.0F};
    engine::Ref<engine::GameObject> coolEffect;

    static void Reflect(engine::TypeBuilder<PlayerMovement>& type);

    void InputType(InputTypes type) { inputType = type; }
    // Appends the points of a freshly built stage and heads for the first one.
    void SetTurnPositions(const std::vector<engine::Vector3>& positions);

    void DumpState(nlohmann::json& out) const override;
};

}  // namespace player
