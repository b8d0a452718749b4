#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/ComponentType.hpp"
#include "platform/core/Transform.hpp"

namespace engine {

class Scene;

// A named node of a scene: tag, active flag, parent and children, a Transform and components.
// Objects are created and destroyed through the Engine; Destroy takes effect at the end of the
// frame, but a destroyed object stops ticking and is no longer found at once.
class GameObject : public SceneEntity {
public:
    GameObject(Engine& engine, Scene& scene, std::string name, std::uint64_t serial);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    GameObject* FindChild(std::string_view name) const;
    // The object at a path of child names joined by "/" below this one; itself for "".
    GameObject* FindDescendant(std::string_view relativePath);
    // Keeps the world position and rotation unless told otherwise.
    void SetParent(GameObject* parent, bool keepWorldPose = true);
    // Names from the scene root joined by "/".
    std::string Path() const;

    Scene& GetScene() const { return *scene_; }
    Engine& engine() const { return engine_; }
    std::uint64_t Serial() const { return serial_; }
    // The template this object was copied from, or empty.
    const std::string& TemplateName() const { return templateName_; }
    void SetTemplateName(std::string name) { templateName_ = std::move(name); }

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(ComponentTypes::Ensure<T>()));
    }
    Component* AddComponent(const ComponentType& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (!component->destroyed_ && component->Type().template IsA<T>(*component)) {
                return static_cast<T*>(component.get());
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (!component->destroyed_ && component->Type().template IsA<T>(*component)) {
                found.push_back(static_cast<T*>(component.get()));
            }
        }
        return found;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (GameObject* child : children_) {
            if (!includeInactive && !child->ActiveInHierarchy()) {
                continue;
            }
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object != nullptr; object = object->parent_) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Engine;
    friend class Scene;

    void DetachFromParent();

    Engine& engine_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string templateName_;
    std::uint64_t serial_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
