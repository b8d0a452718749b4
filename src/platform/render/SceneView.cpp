#include "platform/render/SceneView.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"

namespace engine {

SceneView MainCameraView(const Engine& engine, glm::vec2 viewportPixels) {
    SceneView view;
    view.camera.aspect = viewportPixels.y > 0.0F ? viewportPixels.x / viewportPixels.y : 1.0F;
    for (const GameObject* object : engine.AllObjects()) {
        if (object->CompareTag("MainCamera") && object->ActiveInHierarchy()) {
            const Transform& transform = object->transform();
            view.camera.position = transform.Position();
            view.camera.rotation = glm::quatLookAt(transform.Forward(), transform.Up());
            break;
        }
    }
    return view;
}

}  // namespace engine
