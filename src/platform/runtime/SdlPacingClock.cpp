/*
 * Implements the pacing waits with the C++ steady clock and thread calls, and the wait that input
 * can end with SDL's event queue.
 */
#include "platform/runtime/SdlPacingClock.hpp"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace engine {

double SdlPacingClock::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SdlPacingClock::Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void SdlPacingClock::Yield() {
    std::this_thread::yield();
}

bool SdlPacingClock::WaitForInput(double seconds) {
    // Rounded up so that a short wait is not lost: 0.0004 s becomes 1 ms, not 0. Zero or negative
    // time answers false without waiting.
    const auto milliseconds = static_cast<int>(std::ceil(seconds * 1000.0));
    // Leaves the event in the queue for the next frame's poll.
    return milliseconds > 0 && SDL_WaitEventTimeout(nullptr, milliseconds) == 1;
}

}  // namespace engine
