#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// What a designer asks of a replay in a window.
enum class ViewerCommand { PauseOrPlay, StepOne, Slower, Faster, Jump };

// The pace of a replay: paused, one frame at a time, or 0.25x to 4x (several recorded frames in
// one pass of the window, or one every few passes), and jumps to a frame. A jump ahead plays the
// frames between without drawing them; a jump back starts the replay over, the game being
// deterministic, and plays up to the frame the same way. Either way the replay then pauses there.
class ReplayViewer {
public:
    static constexpr std::array<double, 5> kSpeeds{0.25, 0.5, 1.0, 2.0, 4.0};

    // A command, `digits` the frame number typed before a jump. The line to log, or nothing.
    std::optional<std::string> Command(ViewerCommand command, std::int64_t frameNow,
                                       const std::string& digits = "");
    // Pauses once frame `frame` has run, playing up to it without drawing.
    void JumpTo(std::int64_t frame) { target_ = frame; }
    // The replay's frames: a jump past its end goes to its last frame.
    void SetLength(std::int64_t frames) { length_ = frames; }

    // How many recorded frames this pass of the window runs.
    int FramesThisPass(std::int64_t frameNow);
    // The frame to start over for: a jump back, taken once.
    std::optional<std::int64_t> TakeRewind();
    // Frames on the way to a jump are not drawn.
    bool Skipping(std::int64_t frameNow) const { return target_ && frameNow + 1 < *target_; }
    bool Paused() const { return paused_; }
    double Speed() const { return kSpeeds[speed_]; }

private:
    bool paused_ = false;
    bool stepDue_ = false;
    std::size_t speed_ = 2;
    double due_ = 0.0;
    std::optional<std::int64_t> target_;
    std::optional<std::int64_t> rewind_;
    std::int64_t length_ = 0;
};

}  // namespace engine
