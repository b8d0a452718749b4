#include "app/ComponentRegistration.hpp"

#include "level/LevelBuilder.hpp"
#include "level/MotionComponents.hpp"
#include "platform/data/EngineComponents.hpp"
#include "player/PlayerMovement.hpp"
#include "session/ScenesSharedInfo.hpp"

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    engine::RegisterComponent<session::ScenesSharedInfo>("ScenesSharedInfo");
    engine::RegisterComponent<player::PlayerMovement>("PlayerMovement");
    engine::RegisterComponent<level::LevelBuilder>("LevelBuilder");
    level::RegisterLevelMotionComponents();
}
