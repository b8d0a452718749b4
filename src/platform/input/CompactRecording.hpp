#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputRecording.hpp"

namespace engine {

// The frames of a recording after its header, one line per frame whose input or delta differs
// from the frame before, holding only the fields that changed (frame 0 against a frame with
// nothing pressed, the default screen and no delta):
// {"f": 120, "dt": 0.0166…, "s": [1080, 1920], "p": [x, y], "b": [down, held, up],
//  "k": [down, held, up], "t": [[id, phase, x, y], …]}
// "b" and "k" are bit sets over the buttons and keys in the order of the first format's names,
// a phase is its number (began 0 … canceled 4). The run ends with {"end": FRAMES}; a run that
// stopped without one (a crash) ends at its last line's frame.
class CompactWriter {
public:
    // Every so many frames without a change a bare {"f": N} line, so that a run cut off by a
    // crash loses at most five seconds of its end.
    static constexpr std::int64_t kMarkEvery = 300;

    // The line for this frame (frames come in order from 0), or nothing.
    std::optional<std::string> Line(const RecordedFrame& frame);
    static std::string EndLine(std::int64_t frames);

private:
    RecordedFrame last_;
    std::int64_t lastLine_ = -1;
};

// Three hours of play at 60 frames a second; a recording that claims more is refused before
// a frame of it is made.
inline constexpr std::int64_t kLongestRecording = 3 * 3600 * 60;

// The frames of the lines after the header; `firstLine` numbers them (from 1) for the fault.
std::variant<std::vector<RecordedFrame>, RecordingFault> ReadCompactFrames(
    const std::vector<std::string_view>& lines, std::size_t firstLine);

}  // namespace engine
