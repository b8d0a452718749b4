#pragma once

union SDL_Event;

namespace engine {

class Input;

// Hands SDL's presses and releases of the keys the game reads (arrows, A, D, Space, Escape and a
// phone's back key) to Input's device side; every other event and key is left alone. Key
// repeats change nothing: a held key reads as one press.
void HandleKeyEvent(const SDL_Event& event, Input& input);

// F11 or Alt+Enter, the desktop's keys for full screen.
bool IsFullScreenToggle(const SDL_Event& event);

}  // namespace engine
