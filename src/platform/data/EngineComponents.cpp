#include "platform/data/EngineComponents.hpp"

#include "platform/data/Reflection.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace engine {

void RegisterEngineComponents() {
    RegisterComponent<MeshRenderer>("MeshRenderer");
}

}  // namespace engine
