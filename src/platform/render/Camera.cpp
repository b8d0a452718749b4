/*
 * Turns a scene camera component into the plain settings that the free camera functions work on.
 * Each conversion between screen and world builds those settings afresh through Maths and reads
 * the size through ScreenSize, so nothing is cached here that could go stale between calls.
 */
#include "platform/render/Camera.hpp"

#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/Log.hpp"

namespace engine {

void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Field("halfHeight", &Camera::halfHeight)
        .Field("clearColor", &Camera::clearColor)
        .Field("nearPlane", &Camera::nearPlane)
        .Field("farPlane", &Camera::farPlane);
}

Camera* Camera::Main(const Engine& engine) {
    Camera* first = nullptr;
    for (Camera* camera : engine.FindAll<Camera>()) {
        if (!camera->Enabled()) {
            continue;
        }
        // Returning from inside the loop lets a tagged camera win even when an untagged one was
        // found earlier. With no enabled camera the result is null.
        if (camera->gameObject().CompareTag("MainCamera")) {
            return camera;
        }
        if (first == nullptr) {
            first = camera;
        }
    }
    return first;
}

void Camera::Awake() {
    // The negated comparison also catches NaN, which a plain halfHeight <= 0 test would let
    // through.
    if (!(halfHeight > 0.0F)) {
        engine().log().Warning(gameObject().Path() + ": Camera: halfHeight " +
                               detail::DescribeNumber(halfHeight) + " must be above 0; using " +
                               detail::DescribeNumber(kDefaultHalfHeight));
        halfHeight = kDefaultHalfHeight;
    }
}

OrthographicCamera Camera::Maths() const {
    const Vector2 screen = ScreenSize();
    OrthographicCamera maths;
    maths.halfHeight = halfHeight;
    maths.aspect = screen.x / screen.y;
    maths.nearPlane = nearPlane;
    maths.farPlane = farPlane;
    maths.position = transform().Position();
    // Our objects look along +z with +x to their right, so the screen shows the camera's +x on
    // the right: a turn to the road's right is a turn to the player's right.
    maths.rotation = transform().Rotation();
    maths.looksAlongPlusZ = true;
    return maths;
}

Vector2 Camera::ScreenSize() const {
    const Input* input = engine().System<Input>();
    // With no Input system in the engine, the default size stands in for the screen.
    return Vector2(input != nullptr ? input->ScreenSize() : Input::kDefaultScreenSize);
}

Ray Camera::ScreenPointToRay(Vector2 pixel) const {
    // The engine:: prefix is needed: inside the class the plain name finds this member, which
    // hides the free function.
    return engine::ScreenPointToRay(Maths(), ScreenSize(), pixel);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return WorldToScreen(Maths(), ScreenSize(), world);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ScreenToWorld(Maths(), ScreenSize(), screen);
}

}  // namespace engine
