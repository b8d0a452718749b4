#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The primary pointer as the UI reads it each frame: pixels, origin bottom-left, y up; whether
// the button went down this frame, is held, went up this frame. The UI only reads it, so the
// game sees the same pointer whether or not a control was hit.
struct UiPointer {
    glm::vec2 position{0.0F};
    bool down = false;
    bool held = false;
    bool up = false;
};

}  // namespace engine
