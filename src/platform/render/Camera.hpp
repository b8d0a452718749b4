#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/render/CameraMath.hpp"

namespace engine {

// An orthographic camera looking along its object's Forward() (+z). It needs no GL, so headless
// runs can cast pointer rays through it; screen points are pixels with the origin bottom-left.
class Camera : public Component {
public:
    static constexpr float kDefaultHalfHeight = 5.0F;

    float halfHeight = kDefaultHalfHeight;
    Color clearColor{0.0F, 0.0F, 0.0F, 1.0F};
    float nearPlane = 0.3F;
    float farPlane = 1000.0F;

    static void Reflect(TypeBuilder<Camera>& type);

    // The first enabled camera on an object tagged "MainCamera", else the first enabled one.
    static Camera* Main(const Engine& engine);

    void Awake() override;

    Ray ScreenPointToRay(Vector2 pixel) const;
    // z of a screen point is the depth: 0 on the near plane, 1 on the far plane.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    OrthographicCamera Maths() const;
    Vector2 ScreenSize() const;
};

}  // namespace engine
