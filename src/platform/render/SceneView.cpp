/*
 * Builds a frame's view from the main camera, or from SceneView's defaults when there is none.
 */
#include "platform/render/SceneView.hpp"

#include "platform/core/Engine.hpp"
#include "platform/render/Camera.hpp"

namespace engine {

SceneView MainCameraView(const Engine& engine, glm::vec2 viewportPixels) {
    SceneView view;
    if (const Camera* camera = Camera::Main(engine)) {
        view.camera = camera->Maths();
        view.clearColour = camera->clearColor;
    }
    // Comes after the camera is copied, so the viewport decides: 540 x 960 gives 0.5625, and zero
    // height gives 1.
    view.camera.aspect = viewportPixels.y > 0.0F ? viewportPixels.x / viewportPixels.y : 1.0F;
    return view;
}

}  // namespace engine
