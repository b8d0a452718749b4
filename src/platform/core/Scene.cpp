/*
 * Owns the objects of a scene and looks them up by path. Adopt and Release move ownership in and
 * out, while lookups hand out plain pointers that stay valid only as long as the object lives.
 */
#include "platform/core/Scene.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"

namespace engine {

Scene::~Scene() {
    // Children point at parents; drop the links first so no object outlives one it points at.
    for (auto& object : objects_) {
        object->parent_ = nullptr;
        object->children_.clear();
    }
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        if (object->Parent() == nullptr && !object->IsDestroyed()) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

GameObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    for (GameObject* root : Roots()) {
        if (root->Name() == path.substr(0, slash)) {
            // Roots may share a name, so a failed descent goes on to the next root instead of
            // ending the search.
            if (GameObject* found = root->FindDescendant(rest)) {
                return found;
            }
        }
    }
    return nullptr;
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    objects_.push_back(std::move(object));
    return *objects_.back();
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    // The object must belong to this scene, since the result is used without an end check. Erasing
    // keeps the order of the others.
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&](const auto& owned) { return owned.get() == &object; });
    std::unique_ptr<GameObject> released = std::move(*it);
    objects_.erase(it);
    return released;
}

}  // namespace engine
