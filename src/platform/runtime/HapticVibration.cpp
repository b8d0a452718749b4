/*
 * Opens SDL's haptic devices in index order, keeps the first that can rumble and sends the
 * device's vibration calls to it. The installed callback holds its own copy of the handle, so the
 * destructor takes the callback away before it closes the handle.
 */
#include "platform/runtime/HapticVibration.hpp"

#include <SDL.h>

#include <string>

namespace engine {

HapticVibration::HapticVibration(Device& device, Log& log) : device_(device) {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        return;
    }
    for (int i = 0; i < SDL_NumHaptics() && haptic_ == nullptr; ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (haptic == nullptr) {
            continue;
        }
        // Support and a successful rumble setup are both needed before the handle is kept;
        // otherwise it is closed and the search moves to the next index.
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            haptic_ = haptic;
            log.Info(std::string("vibration through ") + SDL_HapticName(i));
        } else {
            SDL_HapticClose(haptic);
        }
    }
    if (haptic_ != nullptr) {
        device_.SetVibrationOutput([haptic = static_cast<SDL_Haptic*>(haptic_)](int milliseconds) {
            SDL_HapticRumblePlay(haptic, 0.75F, static_cast<Uint32>(milliseconds));
        });
    }
}

HapticVibration::~HapticVibration() {
    if (haptic_ != nullptr) {
        device_.SetVibrationOutput({});
        SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

}  // namespace engine
