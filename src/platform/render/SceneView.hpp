#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/CameraMath.hpp"

namespace engine {

class Engine;

// What a frame is drawn from: the camera and the colour behind everything.
struct SceneView {
    OrthographicCamera camera;
    glm::vec4 clearColour{0.0F, 0.0F, 0.0F, 1.0F};
};

// The view of Camera::Main() over the given viewport, or the default camera at the origin when
// the scenes have none.
SceneView MainCameraView(const Engine& engine, glm::vec2 viewportPixels);

}  // namespace engine
