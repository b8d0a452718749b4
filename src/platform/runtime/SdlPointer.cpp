/*
 * Keeps one primary pointer fed from either the left mouse button or a single finger, while every
 * finger is also reported as a touch. Events pass through a coordinate conversion into the shared
 * move and press steps. Two flags carry a quick release over to the next frame, which works only
 * if BeginFrame runs before that frame's events are handled.
 */
#include "platform/runtime/SdlPointer.hpp"

#include <SDL.h>

#include "platform/input/Input.hpp"

namespace engine {

namespace {

// With an 800 x 600 window on a 1600 x 1200 drawable the scale is 2, so (100, 50) becomes (200,
// 1100). A window with no area gets a scale of 1, which avoids dividing by zero.
glm::vec2 FromWindow(int x, int y, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    const glm::vec2 scale = windowSize.x > 0 && windowSize.y > 0
                                ? glm::vec2(drawableSize) / glm::vec2(windowSize)
                                : glm::vec2(1.0F);
    return {static_cast<float>(x) * scale.x,
            static_cast<float>(drawableSize.y) - static_cast<float>(y) * scale.y};
}

// SDL gives finger positions as fractions of the window, so the window size is not needed: (0.25,
// 0.25) on 1080 x 1920 becomes (270, 1440).
glm::vec2 FromTouch(float x, float y, glm::ivec2 drawableSize) {
    return {x * static_cast<float>(drawableSize.x),
            (1.0F - y) * static_cast<float>(drawableSize.y)};
}

}  // namespace

void SdlPointer::BeginFrame() {
    pressedThisFrame_ = false;
    if (releaseNextFrame_) {
        releaseNextFrame_ = false;
        input_.SetButtonHeld(PointerButton::Primary, false);
    }
}

void SdlPointer::Move(glm::vec2 at) {
    input_.SetPointerPosition(at);
}

void SdlPointer::SetPrimary(bool held, glm::vec2 at) {
    Move(at);
    if (held) {
        pressedThisFrame_ = true;
        // For press, release and press again within one frame: the put-off release is dropped, or
        // the next BeginFrame would let go of a button that is still down.
        releaseNextFrame_ = false;
        input_.SetButtonHeld(PointerButton::Primary, true);
    } else if (pressedThisFrame_) {
        // The button stays held for the rest of this frame, though the pointer has already moved
        // to the place of the release.
        releaseNextFrame_ = true;
    } else {
        input_.SetButtonHeld(PointerButton::Primary, false);
    }
}

void SdlPointer::Handle(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                Move(FromWindow(event.motion.x, event.motion.y, windowSize, drawableSize));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
            const glm::vec2 at =
                FromWindow(event.button.x, event.button.y, windowSize, drawableSize);
            if (event.button.button == SDL_BUTTON_LEFT) {
                SetPrimary(pressed, at);
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                input_.SetButtonHeld(PointerButton::Secondary, pressed);
            }
            break;
        }
        case SDL_FINGERDOWN:
            input_.SetTouch(event.tfinger.fingerId,
                            FromTouch(event.tfinger.x, event.tfinger.y, drawableSize));
            // Further fingers leave the pointer alone while one is driving it.
            if (finger_ < 0) {
                finger_ = event.tfinger.fingerId;
                SetPrimary(true, FromTouch(event.tfinger.x, event.tfinger.y, drawableSize));
            }
            break;
        case SDL_FINGERMOTION:
            input_.SetTouch(event.tfinger.fingerId,
                            FromTouch(event.tfinger.x, event.tfinger.y, drawableSize));
            if (event.tfinger.fingerId == finger_) {
                Move(FromTouch(event.tfinger.x, event.tfinger.y, drawableSize));
            }
            break;
        case SDL_FINGERUP:
            input_.EndTouch(event.tfinger.fingerId);
            if (event.tfinger.fingerId == finger_) {
                // A finger still on the screen does not take over; the pointer waits for the next
                // finger to come down.
                finger_ = -1;
                SetPrimary(false, FromTouch(event.tfinger.x, event.tfinger.y, drawableSize));
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
