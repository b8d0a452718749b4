#pragma once

#include "platform/runtime/PacingClock.hpp"
#include "platform/runtime/WakeMargin.hpp"

namespace engine {

// Presents frames on a steady beat of one refresh interval where the swap does not wait for
// the display. A sleep ends late by an unknown amount, so it sleeps to just before the deadline and
// yields through the rest; how long before is learnt from how late recent sleeps ended. A frame
// that runs past its deadline lets the next one start at once and the beat starts again from
// there: a stall never turns into a burst of quick frames.
class FrameLimiter {
public:
    // The yielding before a deadline never runs longer than this, nor than a fifth of the
    // interval.
    static constexpr double kLongestLastStretch = 0.003;

    // `lastStretchSeconds`: the shortest stretch yielded before a deadline, and how late a frame
    // may wake and still count as on the beat.
    FrameLimiter(PacingClock& clock, double intervalSeconds, double lastStretchSeconds = 0.001);

    double Interval() const { return interval_; }
    // When the frame that runs now started; the next one is due an interval later.
    double FrameStart() const { return frameStart_; }
    double Deadline() const { return frameStart_ + interval_; }
    // How long before the deadline the sleep ends now.
    double LastStretch() const { return margin_.Seconds(); }

    // The beat starts now: the first frame, the return from a pause, or a swap that waited for
    // the display and so set the beat itself.
    void StartBeat();
    // Returns at the deadline, which then starts the next interval: presented frames wait here
    // just before their swap, so they reach the screen on the beat whatever their drawing took.
    void WaitForDeadline();
    // The same wait for a frame that showed nothing new: nothing needs the deadline kept to the
    // microsecond, and input ends the wait at once.
    void WaitForNextFrameOrInput();

private:
    void KeepBeat(double deadline, double woke);

    PacingClock& clock_;
    double interval_;
    double lastStretch_;
    WakeMargin margin_;
    double frameStart_ = 0.0;
};

}  // namespace engine
