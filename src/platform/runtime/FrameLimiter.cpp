/*
 * Holds frames to a beat by sleeping most of the way to the deadline and yielding for the rest.
 * Both waits end by choosing the start of the next interval, from which Deadline() follows.
 */
#include "platform/runtime/FrameLimiter.hpp"

#include <algorithm>

namespace engine {

FrameLimiter::FrameLimiter(PacingClock& clock, double intervalSeconds, double lastStretchSeconds)
    : clock_(clock),
      interval_(intervalSeconds),
      lastStretch_(lastStretchSeconds),
      margin_(lastStretchSeconds, std::min(kLongestLastStretch, intervalSeconds / 5.0)),
      frameStart_(clock.Now()) {}

void FrameLimiter::StartBeat() {
    frameStart_ = clock_.Now();
}

void FrameLimiter::WaitForDeadline() {
    const double deadline = Deadline();
    const double wake = deadline - margin_.Seconds();
    double now = clock_.Now();
    if (now < wake) {
        clock_.Sleep(wake - now);
        now = clock_.Now();
        // Only a real sleep teaches the margin how late wake-ups are.
        margin_.AddWakeUp(now - wake);
    }
    while (now < deadline) {
        clock_.Yield();
        now = clock_.Now();
    }
    KeepBeat(deadline, now);
}

// With a tolerance of 0.001 s and a deadline of 2.000, waking at 2.0005 keeps 2.000 as the start,
// so small delays do not add up; waking at 2.004 moves it to 2.004.
void FrameLimiter::KeepBeat(double deadline, double woke) {
    // Woken within the shortest last stretch: on the beat. Later: the frame or the sleep overran,
    // and the next interval counts from now.
    frameStart_ = woke - deadline <= lastStretch_ ? deadline : woke;
}

void FrameLimiter::WaitForNextFrameOrInput() {
    const double deadline = Deadline();
    const double now = clock_.Now();
    if (now >= deadline) {
        KeepBeat(deadline, now);
        return;
    }
    if (clock_.WaitForInput(deadline - now)) {
        frameStart_ = clock_.Now();
        return;
    }
    KeepBeat(deadline, clock_.Now());
}

}  // namespace engine
