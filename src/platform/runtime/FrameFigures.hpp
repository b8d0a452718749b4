#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Frame times, pacing and draw counts of a windowed run, summarised for --stats.
class FrameFigures {
public:
    // A presented frame: the time its work took (input to swap, no pacing waits), its draws.
    void Add(double frameSeconds, int drawCalls, std::uint64_t triangles);
    // The time between two frames presented one after the other.
    void AddInterval(double seconds) { intervalSeconds_.push_back(seconds); }
    // A frame that showed nothing new, so nothing was drawn or presented.
    void AddFrameSkippedAtRest() { ++skippedAtRest_; }
    // The whole run: its wall time and the CPU time the process used meanwhile.
    void SetRun(double wallSeconds, double cpuSeconds) {
        wallSeconds_ = wallSeconds;
        cpuSeconds_ = cpuSeconds;
    }
    // Seconds from the start of main() to the first presented frame.
    void SetFirstFrameSeconds(double seconds) { firstFrameSeconds_ = seconds; }
    double FirstFrameSeconds() const { return firstFrameSeconds_; }
    // When the run was asked to stop, and when main() started: the summary gives the time since
    // the start, and the time on the monotonic clock for a measurement from outside to time the
    // way out.
    void SetQuitRequested(std::chrono::steady_clock::time_point when,
                          std::chrono::steady_clock::time_point launched) {
        quitRequested_ = when;
        launched_ = launched;
    }
    std::int64_t Frames() const { return static_cast<std::int64_t>(frameSeconds_.size()); }
    std::int64_t SkippedAtRest() const { return skippedAtRest_; }
    double MeanMilliseconds() const;
    // The 99th percentile by the nearest-rank rule; 0 without frames.
    double P99Milliseconds() const;
    double IntervalMedianMilliseconds() const;
    double IntervalP99Milliseconds() const;
    double PresentedPerSecond() const;
    double CpuSecondsPerSecond() const;
    // "first frame 98.1 ms after start; frames 600, frame time mean 1.62 ms, p99 2.91 ms, draw
    // calls 4.0 per frame, triangles 1204 per frame; quit requested 10012.250 ms after start, at
    // 81234567.250 ms on the monotonic clock; presented 60.0 frames/s, interval median 16.67 ms,
    // p99 16.95 ms, frames skipped at rest 0, cpu 0.310 s per s"
    std::string Summary() const;

private:
    std::vector<double> frameSeconds_;
    std::vector<double> intervalSeconds_;
    std::uint64_t drawCalls_ = 0;
    std::uint64_t triangles_ = 0;
    std::int64_t skippedAtRest_ = 0;
    double wallSeconds_ = 0.0;
    double cpuSeconds_ = 0.0;
    double firstFrameSeconds_ = 0.0;
    std::chrono::steady_clock::time_point quitRequested_;
    std::chrono::steady_clock::time_point launched_;
};

}  // namespace engine
