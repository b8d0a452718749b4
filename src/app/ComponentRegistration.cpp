#include "app/ComponentRegistration.hpp"

#include "level/LevelBuilder.hpp"
#include "level/MotionComponents.hpp"
#include "platform/data/EngineComponents.hpp"
#include "player/PlayerMovement.hpp"
#include "session/ScenesSharedInfo.hpp"

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    engine::RegisterComponent<ScenesSharedInfo>("ScenesSharedInfo");
    engine::RegisterComponent<PlayerMovement>("PlayerMovement");
    engine::RegisterComponent<LevelBuilder>("LevelBuilder");
    level::RegisterLevelMotionComponents();
}
