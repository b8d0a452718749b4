#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/input/InputRecording.hpp"

namespace engine {

class Input;

// Sits between the input source and Input: writes every frame's input to a recording, or
// feeds a recording back instead of the devices, with the frame deltas it was made with, so
// the run repeats exactly. Neither by default.
class InputTape {
public:
    // The stream must outlive the run; each line is written as its frame ends.
    void RecordTo(std::ostream& out) { recording_ = &out; }
    // Leaves the recording alone from now on (a forked process trying a future that the
    // recorded run will not have).
    void StopRecording() { recording_ = nullptr; }
    // The screen size of the first frame applies at once, before the first scene wakes.
    void Replay(std::vector<RecordedFrame> frames, Input& input);
    // A replay owns the screen size, also once it is over: the run ends as it was recorded.
    bool Replaying() const { return replay_.has_value(); }

    // Before a frame: in a replay, hands Input the frame's recorded input and answers its
    // delta, or nothing once the recording is over; otherwise answers `delta`.
    std::optional<float> BeginFrame(Input& input, float delta);
    // After the frame: the recording gets what Input read in it.
    void EndFrame(const Input& input);

private:
    std::ostream* recording_ = nullptr;
    std::optional<std::vector<RecordedFrame>> replay_;
    std::int64_t frame_ = 0;
    float delta_ = 0.0F;
};

}  // namespace engine
