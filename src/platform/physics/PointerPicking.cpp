// Pointer picking: the collider under the pointer hears it enter, hover and press.
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"

namespace engine {

void PhysicsWorld::AfterUpdate() {
    UpdatePointer();
}

void PhysicsWorld::UpdatePointer() {
    const Input* input = engine_.System<Input>();
    const Camera* camera = Camera::Main(engine_);
    Collider* hit = nullptr;
    if (input != nullptr && camera != nullptr) {
        const Ray ray = camera->ScreenPointToRay(input->PointerPosition());
        // The ray is limited to the depth between the camera's near and far planes.
        if (auto nearest = Raycast(ray, camera->farPlane - camera->nearPlane)) {
            hit = nearest->collider;
        }
    }
    const bool entered = hit != nullptr && !(hovered_ == hit);
    // Set before the callbacks run: if one of them removes the collider, Remove clears hovered_
    // and nothing here overwrites that.
    hovered_ = hit;
    // A miss has already cleared hovered_, so returning to the same collider counts as entering
    // again. Past this point input cannot be null, as a hit needs it.
    if (hit == nullptr) {
        return;
    }
    const bool pressed = input->AnyButtonDown();
    // Callbacks may add or destroy components, so the loop walks its own list of references.
    std::vector<Ref<Component>> targets;
    for (const auto& component : hit->gameObject().Components()) {
        targets.emplace_back(component.get());
    }
    for (const Ref<Component>& target : targets) {
        Component* component = target.Get();
        if (component == nullptr || !component->IsActiveAndEnabled()) {
            continue;
        }
        if (entered) {
            component->OnPointerEnter();
        }
        // The callback before may have destroyed or disabled this component, so both are checked
        // again before each further call.
        if (target.Get() != nullptr && component->IsActiveAndEnabled()) {
            component->OnPointerOver();
        }
        if (pressed && target.Get() != nullptr && component->IsActiveAndEnabled()) {
            component->OnPointerDown();
        }
    }
}

}  // namespace engine
