#include <SDL.h>

#include "platform/runtime/WindowedRuntime.hpp"

namespace engine {

void WindowedRuntime::Run(std::optional<std::int64_t> frames) {
    StartClock();
    std::int64_t done = 0;
    while (!frames || done < *frames) {
        if (!Step()) {
            break;
        }
        if (Paused()) {
            SDL_WaitEventTimeout(nullptr, 100);
        } else {
            ++done;
        }
    }
    figures_.SetQuitRequested(std::chrono::steady_clock::now());
}

}  // namespace engine
