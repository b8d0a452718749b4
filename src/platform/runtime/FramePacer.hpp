#pragma once

#include <functional>
#include <optional>

#include "platform/diagnostics/DiagnosticSink.hpp"
#include "platform/runtime/FrameLimiter.hpp"
#include "platform/runtime/PacingClock.hpp"
#include "platform/runtime/VsyncProbe.hpp"

namespace engine {

struct PacingSettings {
    // The display's refresh rate; 0 or less when nobody knows it.
    int refreshHz = 0;
    // False with --no-vsync: frames as fast as they are drawn, for measuring.
    bool paced = true;
    // Whether the driver accepted the vsync request.
    bool vsyncAccepted = false;
};

// Keeps frames to the display's refresh rate. Presented frames are paced by a swap that waits
// for the display where it really does, and by the frame limiter where it does not; frames
// that showed nothing new always wait for the limiter's deadline (or for input), since no swap
// holds them back. Which of the two is in effect is measured, then logged once.
class FramePacer {
public:
    static constexpr int kUnknownRefreshHz = 60;

    FramePacer(PacingClock& clock, const PacingSettings& settings, DiagnosticSink sink);

    // The beat starts again: the first frame, or the return from a pause.
    void Restart();
    // Just before a frame is presented: under the limiter, lets the drawing finish and waits
    // for the deadline. Answers the seconds it waited after the drawing had finished.
    double BeforeSwap(const std::function<void()>& finishDrawing);
    // After each pass of the loop; returns when the next pass is due.
    void EndOfPass(bool presented);

    double Interval() const { return limiter_.Interval(); }
    // None while still measuring; always limited without vsync; never with --no-vsync.
    std::optional<bool> Limited() const { return limited_; }

private:
    void Measure(bool presented);

    PacingClock& clock_;
    DiagnosticSink sink_;
    bool paced_;
    int refreshHz_;
    FrameLimiter limiter_;
    VsyncProbe probe_;
    std::optional<bool> limited_;
    std::optional<double> lastPresented_;
};

}  // namespace engine
