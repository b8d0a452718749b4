#pragma once

union SDL_Event;

namespace engine {

class Input;

// Hands SDL's presses and releases of the keys the game reads (arrows, A, D, Space) to Input's
// device side; every other event and key is left alone. Key repeats change nothing: a held key
// reads as one press.
void HandleKeyEvent(const SDL_Event& event, Input& input);

}  // namespace engine
