/*
 * Translates SDL key codes into the game's keys and passes their held state to Input, and
 * separately recognises the full-screen shortcut. The two functions look at an event
 * independently, so neither consumes it for the other.
 */
#include "platform/runtime/SdlKeys.hpp"

#include <SDL.h>

#include <optional>

#include "platform/input/Input.hpp"

namespace engine {

namespace {

std::optional<Key> GameKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_a:
            return Key::A;
        case SDLK_d:
            return Key::D;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        default:
            return std::nullopt;
    }
}

}  // namespace

void HandleKeyEvent(const SDL_Event& event, Input& input) {
    // SDL_Event is a union: its key member may be read only for these two event types.
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
        return;
    }
    if (const auto key = GameKey(event.key.keysym.sym)) {
        input.SetKeyHeld(*key, event.type == SDL_KEYDOWN);
    }
}

bool IsFullScreenToggle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) {
        return false;
    }
    const SDL_Keycode code = event.key.keysym.sym;
    const bool enter = code == SDLK_RETURN || code == SDLK_KP_ENTER;
    // F11 counts with or without modifiers, while either Enter key needs an Alt key held, left or
    // right.
    return code == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT) != 0);
}

}  // namespace engine
