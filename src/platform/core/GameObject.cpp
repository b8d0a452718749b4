/*
 * Keeps the scene tree, the active state and the component list of a node. Parent and child
 * pointers do not own; SetParent and DetachFromParent change both ends of a link together. The
 * effective active state is not stored but found by walking up the parents, and changes of state,
 * scene or components are reported to the Engine.
 */
#include "platform/core/GameObject.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"

namespace engine {

GameObject::GameObject(Engine& engine, Scene& scene, std::string name, std::uint64_t serial)
    : engine_(engine), scene_(&scene), name_(std::move(name)), serial_(serial) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* object = this; object != nullptr; object = object->parent_) {
        if (!object->activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    // The engine is told whenever the own flag flips, even below an inactive parent, where the
    // effective state stays false.
    engine_.OnActiveChanged(*this);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* child : children_) {
        if (child->name_ == name && !child->destroyed_) {
            return child;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindDescendant(std::string_view relativePath) {
    GameObject* object = this;
    while (object != nullptr && !relativePath.empty()) {
        const std::size_t slash = relativePath.find('/');
        object = object->FindChild(relativePath.substr(0, slash));
        // For "Arm/Hand" the first pass looks up "Arm" and leaves "Hand"; the last name has no
        // slash, so the rest becomes empty and the loop ends.
        relativePath = slash == std::string_view::npos ? "" : relativePath.substr(slash + 1);
    }
    return object;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) {
        return;
    }
    for (const GameObject* up = parent; up != nullptr; up = up->parent_) {
        if (up == this) {
            return;  // would make a cycle
        }
    }
    // Pose and active state are read under the old parent, before the links they may depend on
    // change.
    const Vector3 worldPosition = transform_.Position();
    const Quaternion worldRotation = transform_.Rotation();
    const bool wasActive = ActiveInHierarchy();
    DetachFromParent();
    if (parent != nullptr) {
        if (&parent->GetScene() != scene_) {
            engine_.MoveToScene(*this, parent->GetScene());
        }
        parent_ = parent;
        parent->children_.push_back(this);
    }
    if (keepWorldPose) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
    }
    if (wasActive != ActiveInHierarchy()) {
        engine_.OnActiveChanged(*this);
    }
}

void GameObject::DetachFromParent() {
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    }
}

std::string GameObject::Path() const {
    return parent_ != nullptr ? parent_->Path() + "/" + name_ : name_;
}

Component* GameObject::AddComponent(const ComponentType& type) {
    std::unique_ptr<Component> created = type.create();
    Component& component = *created;
    // Owner and type must be set before the engine hears of the component.
    component.owner_ = this;
    component.type_ = &type;
    component.tickFlags_ = type.tickFlags;
    components_.push_back(std::move(created));
    engine_.OnComponentAdded(component);
    return &component;
}

}  // namespace engine
