#include "app/ComponentRegistration.hpp"

#include "platform/data/EngineComponents.hpp"

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
}
