#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/input/Input.hpp"
#include "platform/services/FileIo.hpp"

namespace engine {

// One frame of a recorded run: its number from 0, the frame delta it ran with and what Input
// read in it.
struct RecordedFrame {
    std::int64_t frame = 0;
    float delta = 0.0F;
    InputFrame input;
    bool operator==(const RecordedFrame&) const = default;
};

// A recording is one JSON object per line and per frame:
// {"frame": 0, "dt": 0.0166…, "screen": [1080, 1920], "pointer": [x, y],
//  "buttons": {"down": ["primary"], "held": ["primary"], "up": []},
//  "touches": [{"id": 3, "phase": "began", "position": [x, y]}],
//  "keys": {"down": [], "held": ["space"], "up": []}}
std::string RecordedFrameLine(const RecordedFrame& frame);

struct RecordingFault {
    std::size_t line = 0;  // from 1
    std::string what;
};

// The whole recording, or its first fault. Frames must run 0, 1, 2, … one per line, and the
// last line must end with a line break (a file cut short is refused, not half played).
std::variant<std::vector<RecordedFrame>, RecordingFault> ReadRecording(std::string_view text);

// Three hours of play at 60 frames a second; a larger file is not a recording the game made.
inline constexpr ReadLimit kRecordingReadLimit{"a recording", 128 * 1024 * 1024};

// The recording in a file, or the one line that refuses it: "FILE: line N: what is wrong", or
// "FILE: cannot read: why" for a file that is missing, not a regular file, too large or
// unreadable. Never blocks on a FIFO or a device.
std::variant<std::vector<RecordedFrame>, std::string> LoadRecording(
    const std::filesystem::path& path);

}  // namespace engine
