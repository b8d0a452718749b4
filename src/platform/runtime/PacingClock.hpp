#pragma once

namespace engine {

// The time and the waits the frame pacing is made of, so that its arithmetic can run on a fake
// clock. Seconds on a monotonic clock.
class PacingClock {
public:
    virtual ~PacingClock() = default;
    virtual double Now() = 0;
    virtual void Sleep(double seconds) = 0;
    // Gives the core away for a moment while the last stretch before a deadline runs out.
    virtual void Yield() = 0;
    // Sleeps until input arrives or the time is up; true when input cut the wait short.
    virtual bool WaitForInput(double seconds) = 0;
};

}  // namespace engine
