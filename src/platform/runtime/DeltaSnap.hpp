#pragma once

namespace engine {

// Turns the measured time between frames into whole refresh intervals: on a 60 Hz display every
// frame of the game steps 1/60 s (two intervals for a frame that missed one), not the jitter
// around it, so motion is even and a recording's frame deltas fold into a few runs. What the
// rounding leaves over is carried to the next frame, so game time keeps to the wall clock.
class DeltaSnap {
public:
    // The display's refresh rate, above 0.
    explicit DeltaSnap(int refreshHz);
    float Next(double seconds);

private:
    double interval_;
    double carried_ = 0.0;
};

}  // namespace engine
