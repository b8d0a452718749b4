/*
 * Decides whether the swap itself paces the frames or the limiter has to. BeforeSwap waits only
 * when the limiter is in charge; EndOfPass measures the swaps until then and starts the next beat.
 * An empty limited_ means undecided, and once it is true measuring ends, so the limiter stays.
 */
#include "platform/runtime/FramePacer.hpp"

#include <string>

namespace engine {
namespace {

int KnownRefreshHz(int refreshHz) {
    // The interval is 1 divided by this rate, so zero or less must not get through.
    return refreshHz > 0 ? refreshHz : FramePacer::kUnknownRefreshHz;
}

}  // namespace

FramePacer::FramePacer(PacingClock& clock, const PacingSettings& settings, DiagnosticSink sink)
    : clock_(clock),
      sink_(OrStderr(std::move(sink))),
      paced_(settings.paced),
      refreshHz_(KnownRefreshHz(settings.refreshHz)),
      limiter_(clock, 1.0 / refreshHz_),
      probe_(1.0 / refreshHz_) {
    const std::string rate = std::to_string(refreshHz_) + " Hz";
    if (!paced_) {
        limited_ = false;
        sink_(DiagnosticLevel::Info, "Frame pacing: none, frames as fast as they are drawn");
    } else if (!settings.vsyncAccepted) {
        limited_ = true;
        sink_(DiagnosticLevel::Info, "Frame pacing: " + rate + " by the frame limiter (no vsync)");
    }
}

void FramePacer::Restart() {
    lastPresented_.reset();
    limiter_.StartBeat();
}

double FramePacer::BeforeSwap(const std::function<void()>& finishDrawing) {
    if (!paced_ || limited_ != true) {
        return 0.0;
    }
    // Drawing finishes before the clock is read, so the returned seconds hold only the wait.
    finishDrawing();
    const double drawn = clock_.Now();
    limiter_.WaitForDeadline();
    return clock_.Now() - drawn;
}

void FramePacer::EndOfPass(bool presented) {
    if (!paced_) {
        return;
    }
    if (!limited_.has_value() || !*limited_) {
        Measure(presented);
    }
    if (!presented) {
        limiter_.WaitForNextFrameOrInput();
    } else if (limited_ != true) {
        // The swap waited for the display (or is being measured): it set the beat.
        limiter_.StartBeat();
    }
}

void FramePacer::Measure(bool presented) {
    const double now = clock_.Now();
    if (presented && lastPresented_) {
        probe_.Add(now - *lastPresented_);
    }
    // A pass that presented nothing clears the time, so the probe never sees an interval that
    // spans a skipped frame.
    lastPresented_ = presented ? std::optional<double>(now) : std::nullopt;
    const std::optional<bool> waits = probe_.SwapWaits();
    // An empty limited_ equals neither true nor false, so the first verdict is always logged, and
    // later ones only when they change it.
    if (!waits || limited_ == !*waits) {
        return;
    }
    limited_ = !*waits;
    const std::string rate = std::to_string(refreshHz_) + " Hz";
    sink_(DiagnosticLevel::Info,
          *limited_ ? "Frame pacing: " + rate + " by the frame limiter (the swap does not wait)"
                    : "Frame pacing: " + rate + " by vsync");
}

}  // namespace engine
