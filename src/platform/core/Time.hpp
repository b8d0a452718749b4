#pragma once

#include <cstdint>

namespace engine {

// The frame clock. Game time advances by the frame delta at the start of every frame, and
// physics steps of fixedDeltaTime run as that time accumulates. While physics steps run,
// DeltaTime() answers the step length, so code shared by both hooks moves at the right rate.
class Time {
public:
    double GameTime() const { return time_; }
    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float FrameDeltaTime() const { return deltaTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    std::int64_t FrameCount() const { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }

    void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }

    // Called by the frame loop only.
    void BeginFrame(float deltaSeconds) {
        deltaTime_ = deltaSeconds;
        time_ += deltaSeconds;
        accumulator_ += deltaSeconds;
        ++frameCount_;
    }
    bool TakeFixedStep() {
        // The tolerance keeps 1/60 s frames from losing a step to rounding (3 frames = 0.05 s).
        if (accumulator_ + 1e-9 < fixedDeltaTime_) {
            return false;
        }
        accumulator_ -= fixedDeltaTime_;
        return true;
    }
    void SetInFixedStep(bool inStep) { inFixedStep_ = inStep; }

private:
    double time_ = 0.0;
    double accumulator_ = 0.0;
    float deltaTime_ = 0.0F;
    float fixedDeltaTime_ = 0.02F;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
