/*
 * Turns each frame of input into one line of JSON, and reads such lines back while refusing
 * anything that does not fit the format exactly. Writing runs from RecordedFrameLine through
 * PressLists and Pair. Reading runs from LoadRecording, which fetches the bytes, to ReadRecording,
 * which cuts them at line breaks, to ReadFrame, which checks one parsed line field by field. The
 * checking helpers throw a Fault that names the place, such as "touches[2].id"; ReadRecording
 * catches it, adds the line number and returns it as a value. Both directions share the name
 * tables below.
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

#include "platform/services/ShortText.hpp"

namespace engine {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Each table is indexed by its enum's numeric value in both directions, so the order here must
// follow the enum. Changing a text makes recordings that hold the old one unreadable.
constexpr std::array<std::string_view, kPointerButtonCount> kButtonNames{"primary", "secondary"};
constexpr std::array<std::string_view, kKeyCount> kKeyNames{"left", "right", "a",
                                                            "d",    "space", "escape"};
// In TouchPhase order: ReadTouch casts the index found here straight to the enum, so "ended" at
// index 3 becomes TouchPhase::Ended.
constexpr std::array<std::string_view, 5> kPhaseNames{"began", "moved", "stationary", "ended",
                                                      "canceled"};
// The longest frame a runtime steps with (the command line's --fixed-dt allows no more).
constexpr double kMaxDelta = 1.0;

// A fault in one line's content; the reader adds the line number.
struct Fault {
    std::string what;
};

// A value as an error line shows it: lists and objects only by kind, so a deeply nested one
// costs nothing to describe.
std::string Shown(const json& value) {
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return "a list of " + std::to_string(value.size());
    }
    constexpr std::size_t kLongest = 40;
    // A string is cut before it is quoted: dumping a 100 MB one first would cost 100 MB more.
    if (value.is_string()) {
        return QuotedExcerpt(value.get_ref<const std::string&>(), kLongest);
    }
    // Only numbers, booleans and null get this far, so the text is plain ASCII and a cut at 40
    // bytes cannot split a character.
    const std::string text = value.dump();
    return text.size() > kLongest ? text.substr(0, kLongest) + "..." : text;
}

// Writes the three flags independently, so a key pressed and let go within one frame appears under
// "down" and "up" but not "held".
template <std::size_t N>
ordered_json PressLists(const std::array<PressState, N>& states,
                        const std::array<std::string_view, N>& names) {
    // All three lists are created even when they stay empty, because ReadPressLists refuses an
    // object that lacks one.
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

ordered_json Pair(Vector2 v) {
    // The floats widen to double exactly, so the digits written narrow back to the same float when
    // Float reads them.
    return ordered_json::array({v.x, v.y});
}

// The reference points into the given object, so it is good only while the parsed line lives. The
// prefix in where brings its own ": ", and is empty for fields of the frame itself.
const json& Member(const json& object, const char* name, const std::string& where) {
    const auto found = object.find(name);
    if (found == object.end()) {
        throw Fault{where + "no \"" + name + "\""};
    }
    return *found;
}

// Refuses a misspelled or extra field instead of ignoring it, so a line never carries data that
// the replay silently drops.
void OnlyMembers(const json& object, std::initializer_list<std::string_view> names,
                 const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(names.begin(), names.end(), key) == names.end()) {
            throw Fault{where + "unknown field " + QuotedExcerpt(key, 40)};
        }
    }
}

const json& Object(const json& value, const std::string& what) {
    if (!value.is_object()) {
        throw Fault{what + ": expected an object, got " + Shown(value)};
    }
    return value;
}

// With no size given, a list of any length passes, the empty one included.
const json& Array(const json& value, const std::string& what, std::optional<std::size_t> size) {
    if (!value.is_array() || (size && value.size() != *size)) {
        throw Fault{what + ": expected " +
                    (size ? "a list of " + std::to_string(*size) : std::string("a list")) +
                    ", got " + Shown(value)};
    }
    return value;
}

std::int64_t Integer(const json& value, const std::string& what, std::int64_t min,
                     std::int64_t max) {
    // The parser keeps non-negative numbers as unsigned. Without this test 9223372036854775808
    // would wrap to the lowest int64 and pass as a finger id, whose range is all of int64.
    const bool tooBig = value.is_number_unsigned() &&
                        value.get<std::uint64_t>() >
                            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // A number written with a fraction or exponent, even 1.0, is not an integer to the parser and
    // is refused. The order matters: get is reached only once the type and the upper limit are
    // known to fit.
    if (!value.is_number_integer() || tooBig || value.get<std::int64_t>() < min ||
        value.get<std::int64_t>() > max) {
        throw Fault{what + ": expected a whole number from " + std::to_string(min) + " to " +
                    std::to_string(max) + ", got " + Shown(value)};
    }
    return value.get<std::int64_t>();
}

float Float(const json& value, const std::string& what, double min, double max) {
    // The range is checked in double, before narrowing: converting a double beyond float's range
    // is undefined, so 1e39 as a coordinate has to be refused here.
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < min ||
        value.get<double>() > max) {
        throw Fault{what + ": expected a number from " + json(min).dump() + " to " +
                    json(max).dump() + ", got " + Shown(value)};
    }
    return static_cast<float>(value.get<double>());
}

Vector2 Position(const json& value, const std::string& what) {
    const json& pair = Array(value, what, 2);
    constexpr auto kLimit = static_cast<double>(std::numeric_limits<float>::max());
    return {Float(pair[0], what + "[0]", -kLimit, kLimit),
            Float(pair[1], what + "[1]", -kLimit, kLimit)};
}

// Gives the position of an exact, case-sensitive match, which is also the enum value. A value that
// is not a string falls through to the same fault as an unknown name.
template <std::size_t N>
std::size_t NameIndex(const json& value, const std::array<std::string_view, N>& names,
                      const std::string& what) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == text) {
                return i;
            }
        }
    }
    std::string known;
    for (const std::string_view name : names) {
        known += (known.empty() ? "" : ", ") + std::string(name);
    }
    throw Fault{what + ": " + Shown(value) + " is none of " + known};
}

// Starts with every flag false and sets those listed, so order and repeats within a list make no
// difference. Which flags go together is not checked: "held" without "down" is normal for a key
// kept pressed.
template <std::size_t N>
std::array<PressState, N> ReadPressLists(const json& value,
                                         const std::array<std::string_view, N>& names,
                                         const std::string& what) {
    Object(value, what);
    OnlyMembers(value, {"down", "held", "up"}, what + ": ");
    std::array<PressState, N> states{};
    // Pairing each list name with a pointer to its flag lets one loop fill all three.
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
    // Negative ids must pass, since the touch made by a mouse drag has id -1.
    touch.fingerId =
        Integer(Member(value, "id", what + ": "), what + ".id",
                std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    touch.phase = static_cast<TouchPhase>(
        NameIndex(Member(value, "phase", what + ": "), kPhaseNames, what + ".phase"));
    touch.position = Position(Member(value, "position", what + ": "), what + ".position");
    return touch;
}

RecordedFrame ReadFrame(const json& line, std::int64_t expectedFrame) {
    if (!line.is_object()) {
        throw Fault{"expected a frame object, got " + Shown(line)};
    }
    OnlyMembers(line, {"frame", "dt", "screen", "pointer", "buttons", "touches", "keys"}, "");
    RecordedFrame frame;
    frame.frame =
        Integer(Member(line, "frame", ""), "frame", 0, std::numeric_limits<std::int64_t>::max());
    // Catches lost, repeated and reordered lines: after frames 0 and 1, a line numbered 3 fails
    // with "frame 3 where frame 2 was due".
    if (frame.frame != expectedFrame) {
        throw Fault{"frame " + std::to_string(frame.frame) + " where frame " +
                    std::to_string(expectedFrame) + " was due"};
    }
    frame.delta = Float(Member(line, "dt", ""), "dt", 0.0, kMaxDelta);
    const json& screen = Array(Member(line, "screen", ""), "screen", 2);
    // Both sides must be at least 1, and the int limit keeps the casts from losing bits.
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

// nlohmann's messages start with their own tag ("[json.exception.parse_error.101] ").
std::string WithoutTag(const std::string& message) {
    // The cut is made only behind the known tag, as "] " may also occur inside an ordinary
    // message.
    const std::size_t end = message.find("] ");
    return message.starts_with("[json.exception.") && end != std::string::npos
               ? message.substr(end + 2)
               : message;
}

}  // namespace

// The result has no line break at its end. Whoever writes the file must add one after every line,
// the last included, or ReadRecording refuses it as cut short.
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
    // Without an indent argument dump puts everything on one line, which the line-by-line reader
    // depends on.
    return line.dump();
}

// Stops at the first fault and drops the frames read before it, so a caller never gets part of a
// recording.
std::variant<std::vector<RecordedFrame>, RecordingFault> ReadRecording(std::string_view text) {
    // The loop below would not run for empty text and would report success with zero frames.
    if (text.empty()) {
        return RecordingFault{1, "no frames"};
    }
    std::vector<RecordedFrame> frames;
    std::size_t start = 0;
    std::size_t lineNumber = 1;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            return RecordingFault{lineNumber, "cut short: the last line has no line break"};
        }
        // A view, so the line is not copied. A blank line is not skipped: it reaches the parser as
        // empty input and is refused.
        const std::string_view line(text.data() + start, end - start);
        try {
            frames.push_back(
                ReadFrame(json::parse(line), static_cast<std::int64_t>(frames.size())));
        } catch (const json::exception& error) {
            // The parser quotes the token it stopped in, which may be the rest of the line.
            return RecordingFault{lineNumber, CutText(WithoutTag(error.what()), 200)};
        } catch (const Fault& fault) {
            return RecordingFault{lineNumber, fault.what};
        }
        // Steps past the break. For a text of 10 bytes ending in one, end is 9 and start becomes
        // 10, which ends the loop.
        start = end + 1;
        ++lineNumber;
    }
    return frames;
}

std::variant<std::vector<RecordedFrame>, std::string> LoadRecording(
    const std::filesystem::path& path) {
    // The shortened name serves only the messages; the file is opened by the full path.
    const std::string name = ShortText(path.string(), 200);
    const FileBytes file = ReadFileBytes(path, kRecordingReadLimit);
    if (!file.bytes) {
        return name + ": cannot read: " + file.error;
    }
    auto read = ReadRecording(*file.bytes);
    if (const auto* fault = std::get_if<RecordingFault>(&read)) {
        return name + ": line " + std::to_string(fault->line) + ": " + fault->what;
    }
    // Moves the frames out instead of copying them. They own their data, so the file's bytes can
    // go when this returns.
    return std::get<std::vector<RecordedFrame>>(std::move(read));
}

}  // namespace engine
