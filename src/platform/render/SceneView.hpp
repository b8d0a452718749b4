#pragma once

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/CameraMath.hpp"

namespace engine {

class Engine;

// What a frame is drawn from: the camera and the colour behind everything.
struct SceneView {
    OrthographicCamera camera;
    glm::vec4 clearColour{0.55F, 0.80F, 0.95F, 1.0F};
};

using SceneViewSource = std::function<SceneView(glm::vec2 viewportPixels)>;

// The view from the object tagged "MainCamera" (its forward is the view direction), or the
// default view when there is none.
SceneView MainCameraView(const Engine& engine, glm::vec2 viewportPixels);

}  // namespace engine
