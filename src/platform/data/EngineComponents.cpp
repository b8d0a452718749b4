/*
 * Ties component names to C++ types, so that ObjectBuilder can find the type a scene entry names;
 * a name that is registered nowhere is reported there as an unknown component.
 */
#include "platform/data/EngineComponents.hpp"

#include "platform/data/Reflection.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace engine {

void RegisterEngineComponents() {
    RegisterComponent<MeshRenderer>("MeshRenderer");
    RegisterComponent<BoxCollider>("BoxCollider");
    RegisterComponent<SphereCollider>("SphereCollider");
    RegisterComponent<Rigidbody>("Rigidbody");
    RegisterComponent<Camera>("Camera");
}

}  // namespace engine
