#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/ui/UiPointer.hpp"

union SDL_Event;

namespace engine {

// The primary pointer from SDL's mouse and finger events, in framebuffer pixels with the origin
// bottom-left (SDL reports top-left window coordinates; this flips and scales them). The first
// finger down drives it on a touch screen; the mouse events SDL makes up from touches are
// ignored so a tap does not count twice.
class SdlPointer {
public:
    // Clears the went-down and went-up flags; call before the frame's events.
    void BeginFrame();
    // windowSize is in screen coordinates, drawableSize in pixels.
    void Handle(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 drawableSize);
    const UiPointer& State() const { return state_; }
    bool SecondaryHeld() const { return secondaryHeld_; }

private:
    void Press(glm::vec2 at);
    void Release(glm::vec2 at);

    UiPointer state_;
    bool secondaryHeld_ = false;
    std::int64_t finger_ = -1;  // the finger driving the pointer, or none
};

}  // namespace engine
