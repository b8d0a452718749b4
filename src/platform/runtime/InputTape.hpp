#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/input/CompactRecording.hpp"
#include "platform/input/InputRecording.hpp"

namespace engine {

class Input;

// Sits between the input source and Input: writes every frame's input to a recording, or
// feeds a recording back instead of the devices, with the frame deltas it was made with, so
// the run repeats exactly. Neither by default.
class InputTape {
public:
    using HeaderSource = std::function<RecordingHeader()>;

    // The stream must outlive the run. The header is asked for as the first frame begins, so it
    // holds the state that frame starts from; then each frame's line, when it has one, is
    // written as the frame ends.
    void RecordTo(std::ostream& out) { recording_ = &out; }
    // Who tells the header; the runtime sets one, and the game adds its part.
    void SetHeaderSource(HeaderSource source) { header_ = std::move(source); }
    const HeaderSource& GetHeaderSource() const { return header_; }
    // Leaves the recording alone from now on (a forked process trying a future that the
    // recorded run will not have).
    void StopRecording() { recording_ = nullptr; }
    // Writes the recording's end, with the number of frames run, and leaves it. A recording
    // without one (the run crashed) ends at its last line, up to five seconds short.
    void EndRecording();
    // The screen size of the first frame applies at once, before the first scene wakes.
    void Replay(std::vector<RecordedFrame> frames, Input& input);
    // A replay owns the screen size, also once it is over: the run ends as it was recorded.
    bool Replaying() const { return replay_.has_value(); }
    // Frames run so far, and the frames of the replay.
    std::int64_t FramesRun() const { return frame_; }
    std::int64_t ReplayLength() const;

    // Before a frame: in a replay, hands Input the frame's recorded input and answers its
    // delta, or nothing once the recording is over; otherwise answers `delta`.
    std::optional<float> BeginFrame(Input& input, float delta);
    // After the frame: the recording gets what Input read in it.
    void EndFrame(const Input& input);

    // The session so far as a whole recording (header, frames, end), kept in memory whether or
    // not it is written, for a bug report.
    std::string SessionRecording() const;

private:
    void Write(const std::string& line);

    std::ostream* recording_ = nullptr;
    HeaderSource header_;
    RecordingHeader sessionHeader_;
    CompactWriter writer_;
    CompactWriter sessionWriter_;
    std::string session_;
    std::optional<std::vector<RecordedFrame>> replay_;
    std::int64_t frame_ = 0;
    float delta_ = 0.0F;
};

}  // namespace engine
