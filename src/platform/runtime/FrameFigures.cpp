/*
 * Gathers samples while a run goes on and reduces them to figures on request. Frame times and
 * intervals are kept one by one because percentiles need them all, while draw calls and triangles
 * are just summed. The rates per second stay 0 until SetRun has supplied a wall time, so that and
 * the quit times belong before Summary.
 */
#include "platform/runtime/FrameFigures.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace engine {
namespace {

// Nearest rank; 0 without values.
double PercentileMilliseconds(std::vector<double> seconds, double fraction) {
    if (seconds.empty()) {
        return 0.0;
    }
    // The vector came in by value, so sorting leaves the recorded order untouched.
    std::sort(seconds.begin(), seconds.end());
    // With 4 values and a fraction of 0.5 the rank is 2, which picks index 1: the lower of the two
    // middle values, not their average. With 10 values and 0.99 it is 10, the largest.
    const auto rank =
        static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(seconds.size())));
    return seconds[std::max<std::size_t>(rank, 1) - 1] * 1000.0;
}

}  // namespace

void FrameFigures::Add(double frameSeconds, int drawCalls, std::uint64_t triangles) {
    frameSeconds_.push_back(frameSeconds);
    // A negative count is taken as 0, as the cast to unsigned would turn it into a huge total.
    drawCalls_ += static_cast<std::uint64_t>(std::max(drawCalls, 0));
    triangles_ += triangles;
}

double FrameFigures::MeanMilliseconds() const {
    if (frameSeconds_.empty()) {
        return 0.0;
    }
    const double total = std::accumulate(frameSeconds_.begin(), frameSeconds_.end(), 0.0);
    return total * 1000.0 / static_cast<double>(frameSeconds_.size());
}

double FrameFigures::P99Milliseconds() const {
    return PercentileMilliseconds(frameSeconds_, 0.99);
}

double FrameFigures::IntervalMedianMilliseconds() const {
    return PercentileMilliseconds(intervalSeconds_, 0.5);
}

double FrameFigures::IntervalP99Milliseconds() const {
    return PercentileMilliseconds(intervalSeconds_, 0.99);
}

double FrameFigures::PresentedPerSecond() const {
    return wallSeconds_ > 0.0 ? static_cast<double>(Frames()) / wallSeconds_ : 0.0;
}

double FrameFigures::CpuSecondsPerSecond() const {
    // The ratio can pass 1 when several threads work: 3 s of CPU time in 2 s of wall time gives
    // 1.5.
    return wallSeconds_ > 0.0 ? cpuSeconds_ / wallSeconds_ : 0.0;
}

std::string FrameFigures::Summary() const {
    // At least 1, so a run without frames reports 0 per frame instead of dividing by zero.
    const double frames = std::max(1.0, static_cast<double>(frameSeconds_.size()));
    using Milliseconds = std::chrono::duration<double, std::milli>;
    const double quitAfterStart = Milliseconds(quitRequested_ - launched_).count();
    const double quitOnTheClock = Milliseconds(quitRequested_.time_since_epoch()).count();
    // snprintf cuts a longer text to fit and still terminates it.
    char text[560];
    std::snprintf(
        text, sizeof text,
        "first frame %.1f ms after start; frames %lld, frame time mean %.3f ms, p99 %.3f "
        "ms, draw calls %.1f per frame, "
        "triangles %.0f per frame; quit requested %.3f ms after start, at %.3f ms on the monotonic "
        "clock; presented %.1f frames/s, "
        "interval median %.2f ms, p99 %.2f ms, frames skipped at rest %lld, cpu %.3f s per s",
        firstFrameSeconds_ * 1000.0, static_cast<long long>(Frames()), MeanMilliseconds(),
        P99Milliseconds(), static_cast<double>(drawCalls_) / frames,
        static_cast<double>(triangles_) / frames, quitAfterStart, quitOnTheClock,
        PresentedPerSecond(), IntervalMedianMilliseconds(), IntervalP99Milliseconds(),
        static_cast<long long>(skippedAtRest_), CpuSecondsPerSecond());
    return text;
}

}  // namespace engine
