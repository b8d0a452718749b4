/*
 * Makes seven component types known to the engine in a single call.
 */
#include "level/MotionComponents.hpp"

#include "level/ComplicatedRotation.hpp"
#include "level/Falling.hpp"
#include "level/Ground.hpp"
#include "level/IMovement.hpp"
#include "level/Movement.hpp"
#include "level/Rotation.hpp"
#include "level/Scaling.hpp"
#include "platform/data/Reflection.hpp"

namespace level {

// Call this before loading a scene that uses these names. A new motion class needs its own line
// here, and a changed string no longer matches scene data written with the old one.
void RegisterLevelMotionComponents() {
    engine::RegisterComponent<Ground>("Ground");
    engine::RegisterComponent<Falling>("Falling");
    engine::RegisterComponent<Movement>("Movement");
    engine::RegisterComponent<Rotation>("Rotation");
    engine::RegisterComponent<ComplicatedRotation>("ComplicatedRotation");
    engine::RegisterComponent<Scaling>("Scaling");
    engine::RegisterComponent<IMovement>("IMovement");
}

}  // namespace level
