#pragma once

#include <string>

namespace engine {

class Collider;
class GameObject;

// What OnCollisionEnter tells a component about the collider it touched.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    std::string name;
    std::string tag;
};

}  // namespace engine
