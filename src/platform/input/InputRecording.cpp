/*
 * Writes frames in the first recording format, where each line spells out a whole frame with named
 * keys, and reads recordings of either format. ReadRun splits the text into lines, and the first
 * line decides the path: a header leads to the compact reader, anything else to the reader here
 * that expects full frames. Faults travel as exceptions inside a line, then as a RecordingFault
 * with a line number counted from 1, and last as one message with the file's name for those who
 * load by path.
 */
#include "platform/input/InputRecording.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "platform/input/CompactRecording.hpp"
#include "platform/input/RecordingJson.hpp"
#include "platform/services/ShortText.hpp"

namespace engine {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using namespace recording_json;

// Each name stands at the index of its enum value, "escape" at 5 for Key::Escape, and both writing
// and reading rely on it. A new key needs its name here as well: an array with too few names still
// compiles and leaves the last ones empty.
constexpr std::array<std::string_view, kPointerButtonCount> kButtonNames{"primary", "secondary"};
constexpr std::array<std::string_view, kKeyCount> kKeyNames{"left", "right", "a",
                                                            "d",    "space", "escape"};
constexpr std::array<std::string_view, 5> kPhaseNames{"began", "moved", "stationary", "ended",
                                                      "canceled"};
// The longest frame a runtime steps with (the command line's --fixed-dt allows no more).
constexpr double kMaxDelta = 1.0;

// All three lists are written even when empty, since ReadPressLists looks up each of them. Space
// in the frame it goes down gives "down" and "held" with "space" in them and an empty "up".
template <std::size_t N>
ordered_json PressLists(const std::array<PressState, N>& states,
                        const std::array<std::string_view, N>& names) {
    ordered_json lists = {{"down", ordered_json::array()},
                          {"held", ordered_json::array()},
                          {"up", ordered_json::array()}};
    for (std::size_t i = 0; i < N; ++i) {
        if (states[i].down) {
            lists["down"].push_back(names[i]);
        }
        if (states[i].held) {
            lists["held"].push_back(names[i]);
        }
        if (states[i].up) {
            lists["up"].push_back(names[i]);
        }
    }
    return lists;
}

// The floats are widened to doubles and written in full, so 0.1F appears as 0.10000000149011612,
// which narrows back to the same float.
ordered_json Pair(Vector2 v) {
    return ordered_json::array({v.x, v.y});
}

template <std::size_t N>
std::array<PressState, N> ReadPressLists(const json& value,
                                         const std::array<std::string_view, N>& names,
                                         const std::string& what) {
    Object(value, what);
    OnlyMembers(value, {"down", "held", "up"}, what + ": ");
    // Everything starts as not pressed and a listed name only sets its flag, so the order of names
    // does not matter and a name given twice changes nothing.
    std::array<PressState, N> states{};
    const std::array<std::pair<const char*, bool PressState::*>, 3> lists{
        {{"down", &PressState::down}, {"held", &PressState::held}, {"up", &PressState::up}}};
    for (const auto& [listName, flag] : lists) {
        const std::string where = what + "." + listName;
        const json& list = Array(Member(value, listName, what + ": "), where, std::nullopt);
        for (std::size_t i = 0; i < list.size(); ++i) {
            states[NameIndex(list[i], names, where + "[" + std::to_string(i) + "]")].*flag = true;
        }
    }
    return states;
}

Touch ReadTouch(const json& value, const std::string& what) {
    Object(value, what);
    OnlyMembers(value, {"id", "phase", "position"}, what + ": ");
    Touch touch;
    // The whole signed range is allowed because ids can be negative: the finger made from a mouse
    // drag has id -1.
    touch.fingerId =
        Integer(Member(value, "id", what + ": "), what + ".id",
                std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    // The cast holds only while kPhaseNames keeps the order of TouchPhase.
    touch.phase = static_cast<TouchPhase>(
        NameIndex(Member(value, "phase", what + ": "), kPhaseNames, what + ".phase"));
    touch.position = Position(Member(value, "position", what + ": "), what + ".position");
    return touch;
}

// Looks up every field on every line, with no earlier frame to fall back on, and throws on the
// first fault it meets; ReadFrameLines adds the line number.
RecordedFrame ReadFrame(const json& line, std::int64_t expectedFrame) {
    if (!line.is_object()) {
        throw Fault{"expected a frame object, got " + Shown(line)};
    }
    OnlyMembers(line, {"frame", "dt", "screen", "pointer", "buttons", "touches", "keys"}, "");
    RecordedFrame frame;
    frame.frame =
        Integer(Member(line, "frame", ""), "frame", 0, std::numeric_limits<std::int64_t>::max());
    // Numbers must run without gaps, so a lost or repeated line is noticed: after frame 5, a line
    // for frame 7 is refused with "frame 7 where frame 6 was due".
    if (frame.frame != expectedFrame) {
        throw Fault{"frame " + std::to_string(frame.frame) + " where frame " +
                    std::to_string(expectedFrame) + " was due"};
    }
    frame.delta = Float(Member(line, "dt", ""), "dt", 0.0, kMaxDelta);
    const json& screen = Array(Member(line, "screen", ""), "screen", 2);
    // Limiting each size to the range of int before the cast keeps a large number from wrapping
    // round.
    frame.input.screenSize = {
        static_cast<int>(Integer(screen[0], "screen[0]", 1, std::numeric_limits<int>::max())),
        static_cast<int>(Integer(screen[1], "screen[1]", 1, std::numeric_limits<int>::max()))};
    frame.input.pointer = Position(Member(line, "pointer", ""), "pointer");
    frame.input.buttons = ReadPressLists(Member(line, "buttons", ""), kButtonNames, "buttons");
    frame.input.keys = ReadPressLists(Member(line, "keys", ""), kKeyNames, "keys");
    const json& touches = Array(Member(line, "touches", ""), "touches", std::nullopt);
    for (std::size_t i = 0; i < touches.size(); ++i) {
        frame.input.touches.push_back(ReadTouch(touches[i], "touches[" + std::to_string(i) + "]"));
    }
    return frame;
}

}  // namespace

// Returns the line without its line break. Whoever stores it has to add one after every line, the
// last included, or ReadRun reports the recording as cut short.
std::string RecordedFrameLine(const RecordedFrame& frame) {
    ordered_json touches = ordered_json::array();
    for (const Touch& touch : frame.input.touches) {
        touches.push_back({{"id", touch.fingerId},
                           {"phase", kPhaseNames[static_cast<std::size_t>(touch.phase)]},
                           {"position", Pair(touch.position)}});
    }
    const ordered_json line = {
        {"frame", frame.frame},
        {"dt", frame.delta},
        {"screen", ordered_json::array({frame.input.screenSize.x, frame.input.screenSize.y})},
        {"pointer", Pair(frame.input.pointer)},
        {"buttons", PressLists(frame.input.buttons, kButtonNames)},
        {"touches", std::move(touches)},
        {"keys", PressLists(frame.input.keys, kKeyNames)},
    };
    return line.dump();
}

namespace {

// The whole lines of a recording, each without its line break, and whether a last line with
// none follows them.
struct Lines {
    // Views into the text given to SplitLines, which must outlive them.
    std::vector<std::string_view> whole;
    bool cut = false;
};

// "a\nb\nc" gives the whole lines "a" and "b" and sets `cut`; "a\nb\n" gives the same two and
// leaves it unset. Blank lines are kept as empty views, so an index plus 1 is the line's number in
// the file.
Lines SplitLines(std::string_view text) {
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.cut = true;
            break;
        }
        lines.whole.emplace_back(text.data() + start, end - start);
        start = end + 1;
    }
    return lines;
}

// The frames of the whole lines, then a fault for the cut one: a file is read in order, so a
// fault on an earlier line is the one named.
std::variant<Recording, RecordingFault> ReadLines(const Lines& lines);

std::variant<std::vector<RecordedFrame>, RecordingFault> ReadFrameLines(
    const std::vector<std::string_view>& lines) {
    std::vector<RecordedFrame> frames;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        try {
            frames.push_back(
                ReadFrame(json::parse(lines[i]), static_cast<std::int64_t>(frames.size())));
        } catch (const json::exception& error) {
            // The parser quotes the token it stopped in, which may be the rest of the line.
            return RecordingFault{i + 1, CutText(WithoutTag(error.what()), 200)};
        } catch (const Fault& fault) {
            return RecordingFault{i + 1, fault.what};
        }
    }
    return frames;
}

}  // namespace

std::variant<Recording, RecordingFault> ReadRun(std::string_view text) {
    // Empty text has neither a whole line nor a cut one, so without this check it would come back
    // as a recording with no frames.
    if (text.empty()) {
        return RecordingFault{1, "no frames"};
    }
    const Lines lines = SplitLines(text);
    auto read = ReadLines(lines);
    if (lines.cut && std::holds_alternative<Recording>(read)) {
        return RecordingFault{lines.whole.size() + 1, "cut short: the last line has no line break"};
    }
    return read;
}

namespace {

std::variant<Recording, RecordingFault> ReadLines(const Lines& split) {
    std::vector<std::string_view> lines = split.whole;
    Recording run;
    // ReadRun turns empty text away itself, so this is text with a single unfinished line. The
    // empty run returned here makes ReadRun name that line as cut.
    if (lines.empty()) {
        return run;
    }
    // Without a header the first line is already a frame, so all lines go to the reader of full
    // frames and run.header keeps its default.
    if (!IsHeaderLine(lines.front())) {
        auto frames = ReadFrameLines(lines);
        if (auto* fault = std::get_if<RecordingFault>(&frames)) {
            return std::move(*fault);
        }
        run.frames = std::get<std::vector<RecordedFrame>>(std::move(frames));
        return run;
    }
    try {
        run.header = ReadRecordingHeader(lines.front());
    } catch (const json::exception& error) {
        return RecordingFault{1, CutText(WithoutTag(error.what()), 200)};
    } catch (const Fault& fault) {
        return RecordingFault{1, fault.what};
    }
    lines.erase(lines.begin());
    if (lines.empty() && split.cut) {
        return run;
    }
    auto frames = ReadCompactFrames(lines, 2);
    if (auto* fault = std::get_if<RecordingFault>(&frames)) {
        return std::move(*fault);
    }
    run.frames = std::get<std::vector<RecordedFrame>>(std::move(frames));
    return run;
}

}  // namespace

// For callers that want only the input: the header is read and checked along the way, then
// dropped.
std::variant<std::vector<RecordedFrame>, RecordingFault> ReadRecording(std::string_view text) {
    auto read = ReadRun(text);
    if (auto* fault = std::get_if<RecordingFault>(&read)) {
        return std::move(*fault);
    }
    return std::get<Recording>(std::move(read)).frames;
}

std::variant<Recording, std::string> ReadRunNamed(std::string_view text, const std::string& name) {
    auto read = ReadRun(text);
    if (const auto* fault = std::get_if<RecordingFault>(&read)) {
        return name + ": line " + std::to_string(fault->line) + ": " + fault->what;
    }
    return std::get<Recording>(std::move(read));
}

std::variant<Recording, std::string> LoadRun(const std::filesystem::path& path) {
    // The shortened name serves the messages only; the file is opened by its full path.
    const std::string name = ShortText(path.string(), 200);
    const FileBytes file = ReadFileBytes(path, kRecordingReadLimit);
    // Failing to read the file has no line to point to, so this message names only the file and
    // the cause.
    if (!file.bytes) {
        return name + ": cannot read: " + file.error;
    }
    return ReadRunNamed(*file.bytes, name);
}

std::variant<std::vector<RecordedFrame>, std::string> LoadRecording(
    const std::filesystem::path& path) {
    auto read = LoadRun(path);
    // The string alternative is the refusal, already worded with the file's name, and is passed on
    // unchanged.
    if (auto* refusal = std::get_if<std::string>(&read)) {
        return std::move(*refusal);
    }
    return std::get<Recording>(std::move(read)).frames;
}

}  // namespace engine
