#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// The objects of one loaded scene, in creation order (the order a dump lists them in). The
// scene owns every object of its hierarchy; parents and children only point at each other.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }

    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    std::vector<GameObject*> Roots() const;
    // The object at a path of names joined by "/", from a root; nullptr when there is none.
    GameObject* Find(std::string_view path) const;

private:
    friend class Engine;

    GameObject& Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);

    std::string name_;
    int buildIndex_;
    bool unloading_ = false;  // its objects die with it; no one-by-one release
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
