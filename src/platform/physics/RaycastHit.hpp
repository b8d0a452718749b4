#pragma once

#include "platform/core/MathUtil.hpp"

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0.0F};
    Vector3 normal{0.0F};
    float distance = 0.0F;
};

// Where a ray crosses a collider lying in the XY plane (the editor's flat world).
struct RaycastHit2D {
    Collider* collider = nullptr;
    Vector3 point{0.0F};
    float distance = 0.0F;
};

}  // namespace engine
