#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/input/Input.hpp"
#include "platform/input/RecordingHeader.hpp"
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

// A recorded run: the state it started from (none in the first format) and every frame.
struct Recording {
    std::optional<RecordingHeader> header;
    std::vector<RecordedFrame> frames;
};

// The whole recording, or its first fault. Either a header line and the compact frames
// (CompactRecording.hpp), or the first format: frames 0, 1, 2, … one per line. The last line
// must end with a line break (a file cut short is refused, not half played).
std::variant<Recording, RecordingFault> ReadRun(std::string_view text);
// ReadRun's frames only.
std::variant<std::vector<RecordedFrame>, RecordingFault> ReadRecording(std::string_view text);
// ReadRun with a fault as the one line "NAME: line N: what is wrong".
std::variant<Recording, std::string> ReadRunNamed(std::string_view text, const std::string& name);

// Three hours of play at 60 frames a second; a larger file is not a recording the game made.
inline constexpr ReadLimit kRecordingReadLimit{"a recording", 128 * 1024 * 1024};

// The recording in a file, or the one line that refuses it: "FILE: line N: what is wrong", or
// "FILE: cannot read: why" for a file that is missing, not a regular file, too large or
// unreadable. Never blocks on a FIFO or a device.
std::variant<Recording, std::string> LoadRun(const std::filesystem::path& path);
// LoadRun's frames only.
std::variant<std::vector<RecordedFrame>, std::string> LoadRecording(
    const std::filesystem::path& path);

}  // namespace engine
