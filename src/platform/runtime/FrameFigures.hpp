#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Frame times and draw counts of a windowed run, summarised for --stats.
class FrameFigures {
public:
    void Add(double frameSeconds, int drawCalls, std::uint64_t triangles);
    // Seconds from the start of main() to the first presented frame.
    void SetFirstFrameSeconds(double seconds) { firstFrameSeconds_ = seconds; }
    double FirstFrameSeconds() const { return firstFrameSeconds_; }
    // When the run was asked to stop, so that a measurement from outside can time the way out.
    void SetQuitRequested(std::chrono::steady_clock::time_point when) { quitRequested_ = when; }
    std::int64_t Frames() const { return static_cast<std::int64_t>(frameSeconds_.size()); }
    double MeanMilliseconds() const;
    // The 99th percentile by the nearest-rank rule; 0 without frames.
    double P99Milliseconds() const;
    // "first frame 98.1 ms after start; frames 600, frame time mean 1.62 ms, p99 2.91 ms, draw
    // calls 4.0 per frame, triangles 1204 per frame; quit requested at 81234567.250 ms" (the last
    // on the monotonic clock)
    std::string Summary() const;

private:
    std::vector<double> frameSeconds_;
    std::uint64_t drawCalls_ = 0;
    std::uint64_t triangles_ = 0;
    double firstFrameSeconds_ = 0.0;
    std::chrono::steady_clock::time_point quitRequested_;
};

}  // namespace engine
