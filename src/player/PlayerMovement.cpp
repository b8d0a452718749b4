#include "player/PlayerMovement.hpp"

#include <nlohmann/json.hpp>

namespace player {

void PlayerMovement::Reflect(engine::TypeBuilder<PlayerMovement>& type) {
    type.Field("defaultSpeed", &PlayerMovement::defaultSpeed)
        .Field("maxSpeed", &PlayerMovement::maxSpeed, engine::AtLeast(0))
        .Field("timeToSpeedUp", &PlayerMovement::timeToSpeedUp, engine::AtLeast(0))
        .Field("timeToSpeedDown", &PlayerMovement::timeToSpeedDown, engine::AtLeast(0))
        .Field("angle", &PlayerMovement::angle)
        .Field("swipeSpeed", &PlayerMovement::swipeSpeed, engine::AtLeast(0))
        .Field("inputType", &PlayerMovement::inputType)
        .Field("deathAnimation", &PlayerMovement::deathAnimation)
        .Field("tomato", &PlayerMovement::tomato)
        .Field("timeToCoolSwipe", &PlayerMovement::timeToCoolSwipe, engine::AtLeast(0))
        .Field("coolEffect", &PlayerMovement::coolEffect);
}

void PlayerMovement::SetTurnPositions(const std::vector<engine::Vector3>& positions) {
    curTurn = 0;
    turnPositions.insert(turnPositions.end(), positions.begin(), positions.end());
}

void PlayerMovement::DumpState(nlohmann::json& out) const {
    out["turnPositions"] = engine::FieldCodec<std::vector<engine::Vector3>>::Write(turnPositions);
    out["curTurn"] = curTurn;
    out["speed"] = speed;
    out["dead"] = dead;
}

}  // namespace player
