#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

union SDL_Event;

namespace engine {

class Input;

// Turns SDL's mouse and finger events into Input's device side: the touches, and the pointer in
// framebuffer pixels with the origin bottom-left (SDL reports top-left window coordinates; this
// flips and scales them) with the primary and secondary buttons held. The first finger down also
// drives the primary pointer on a touch screen, so hold mode works there too; the mouse events
// SDL makes up from touches are ignored so a tap does not count twice.
class SdlPointer {
public:
    explicit SdlPointer(Input& input) : input_(input) {}

    // Call before the frame's events: a release that came in the same frame as its press is
    // applied now, one frame late, so the game still sees the press.
    void BeginFrame();
    // windowSize is in screen coordinates, drawableSize in pixels.
    void Handle(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 drawableSize);

private:
    void Move(glm::vec2 at);
    void SetPrimary(bool held, glm::vec2 at);

    Input& input_;
    std::int64_t finger_ = -1;  // the finger driving the pointer, or none
    bool pressedThisFrame_ = false;
    bool releaseNextFrame_ = false;
};

}  // namespace engine
