/*
 * Writes and reads the frames of a recording as differences, one JSON line per change. The writer
 * compares each frame with the one before and the reader replays the changes onto a running frame,
 * copying the last frame into the gaps between lines. Both start from a default RecordedFrame, so
 * they must agree on its values, and on the order of buttons, keys and phases, which are stored as
 * numbers. A fault thrown while a line is read becomes a RecordingFault with that line's number.
 */
#include "platform/input/CompactRecording.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/input/RecordingJson.hpp"
#include "platform/services/ShortText.hpp"

namespace engine {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using namespace recording_json;

constexpr double kMaxDelta = 1.0;
// Must match the number of TouchPhase values, because ReadTouches casts any number from 0 to 4 to
// a phase.
constexpr int kPhaseCount = 5;

// The double that prints as the shortest decimal reading back as `value` ("0.016666668", not
// the float's full expansion as a double), or the float's own value where going through the
// double would round it elsewhere.
double ShortestDecimal(float value) {
    // The fewest significant digits that read back as the float (every float needs at most 9).
    std::array<char, 32> text{};
    for (int digits = 6; digits <= 9; ++digits) {
        // For the float nearest 1/60, six digits (0.0166667) and seven (0.01666667) read back as
        // other floats, and eight (0.016666668) give the float itself.
        std::snprintf(text.data(), text.size(), "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text.data(), nullptr) == value) {
            break;
        }
    }
    // Decimal to double to float rounds twice and can land on a neighbour of what strtof gave, so
    // the narrowing is tried here before the short form is trusted.
    const double shortest = std::strtod(text.data(), nullptr);
    return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

// Whole pixels, as the devices mostly give them, are written without a fraction.
ordered_json Number(float value) {
    // This is 2 to the power 24; below it a float holds every whole number exactly.
    constexpr float kExactInts = 16777216.0F;
    const bool negativeZero = value == 0.0F && std::signbit(value);
    // Negative zero stays a fraction because an integer 0 would lose its sign. So 540.0 is written
    // as 540, while 540.5 goes through ShortestDecimal.
    if (std::trunc(value) == value && std::abs(value) < kExactInts && !negativeZero) {
        return static_cast<std::int64_t>(value);
    }
    return ShortestDecimal(value);
}

ordered_json Pair(Vector2 v) {
    return ordered_json::array({Number(v.x), Number(v.y)});
}

// Bit i stands for the button or key with enum value i. Space has value 4, so the frame it goes
// down gives [16, 16, 0] and a later frame of holding it [0, 16, 0]. The sets are ints, so N has
// to stay below 31.
template <std::size_t N>
ordered_json Bits(const std::array<PressState, N>& states) {
    std::array<int, 3> sets{};
    for (std::size_t i = 0; i < N; ++i) {
        sets[0] |= states[i].down ? 1 << i : 0;
        sets[1] |= states[i].held ? 1 << i : 0;
        sets[2] |= states[i].up ? 1 << i : 0;
    }
    return ordered_json::array({sets[0], sets[1], sets[2]});
}

template <std::size_t N>
std::array<PressState, N> ReadBits(const json& value, const std::string& what) {
    const json& sets = Array(value, what, 3);
    std::array<PressState, N> states{};
    // The same order in which Bits writes its sets; the two must change together.
    const std::array<bool PressState::*, 3> flags{&PressState::down, &PressState::held,
                                                  &PressState::up};
    for (std::size_t set = 0; set < 3; ++set) {
        // The upper limit has all N bits set, 3 for the two buttons and 63 for the six keys, so a
        // bit with no button or key behind it is out of range.
        const auto bits = Integer(sets[set], what + "[" + std::to_string(set) + "]", 0,
                                  (std::int64_t{1} << N) - 1);
        for (std::size_t i = 0; i < N; ++i) {
            states[i].*flags[set] = ((bits >> i) & 1) != 0;
        }
    }
    return states;
}

std::vector<Touch> ReadTouches(const json& value) {
    // The list stands for all fingers of the frame and replaces the earlier one, so an empty list
    // means that no finger is left.
    const json& list = Array(value, "t", std::nullopt);
    std::vector<Touch> touches;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string what = "t[" + std::to_string(i) + "]";
        const json& touch = Array(list[i], what, 4);
        Touch read;
        read.fingerId = Integer(touch[0], what + "[0]", std::numeric_limits<std::int64_t>::min(),
                                std::numeric_limits<std::int64_t>::max());
        read.phase = static_cast<TouchPhase>(Integer(touch[1], what + "[1]", 0, kPhaseCount - 1));
        // The two coordinates are wrapped in an array of their own so that Position reads them as
        // it reads the pointer.
        read.position = Position(json::array({touch[2], touch[3]}), what + "[2..3]");
        touches.push_back(read);
    }
    return touches;
}

// The changes a line makes to the frame before.
void ApplyChanges(const json& line, RecordedFrame& frame) {
    // A missing key leaves the field as the frame before had it. A fault partway leaves the frame
    // half changed, which does no harm because the reader then gives up the whole run.
    if (const auto dt = line.find("dt"); dt != line.end()) {
        frame.delta = Float(*dt, "dt", 0.0, kMaxDelta);
    }
    if (const auto s = line.find("s"); s != line.end()) {
        const json& screen = Array(*s, "s", 2);
        frame.input.screenSize = {
            static_cast<int>(Integer(screen[0], "s[0]", 1, std::numeric_limits<int>::max())),
            static_cast<int>(Integer(screen[1], "s[1]", 1, std::numeric_limits<int>::max()))};
    }
    if (const auto p = line.find("p"); p != line.end()) {
        frame.input.pointer = Position(*p, "p");
    }
    if (const auto b = line.find("b"); b != line.end()) {
        frame.input.buttons = ReadBits<kPointerButtonCount>(*b, "b");
    }
    if (const auto k = line.find("k"); k != line.end()) {
        frame.input.keys = ReadBits<kKeyCount>(*k, "k");
    }
    if (const auto t = line.find("t"); t != line.end()) {
        frame.input.touches = ReadTouches(*t);
    }
}

// Fills the frames up to (not including) `until` with the last one's input and delta.
void HoldUntil(std::vector<RecordedFrame>& frames, std::int64_t until) {
    // There must be a frame to copy whenever any are to be added. With frames 0 to 120 present and
    // `until` 300, frames 121 to 299 are added.
    while (static_cast<std::int64_t>(frames.size()) < until) {
        RecordedFrame next = frames.back();
        next.frame = static_cast<std::int64_t>(frames.size());
        frames.push_back(std::move(next));
    }
}

}  // namespace

std::optional<std::string> CompactWriter::Line(const RecordedFrame& frame) {
    // The frame number is in every line, so a line with nothing else in it means no change.
    ordered_json line = {{"f", frame.frame}};
    if (frame.delta != last_.delta) {
        line["dt"] = ShortestDecimal(frame.delta);
    }
    const InputFrame& was = last_.input;
    const InputFrame& is = frame.input;
    if (is.screenSize != was.screenSize) {
        line["s"] = ordered_json::array({is.screenSize.x, is.screenSize.y});
    }
    if (is.pointer != was.pointer) {
        line["p"] = Pair(is.pointer);
    }
    if (is.buttons != was.buttons) {
        line["b"] = Bits(is.buttons);
    }
    if (is.keys != was.keys) {
        line["k"] = Bits(is.keys);
    }
    if (is.touches != was.touches) {
        ordered_json touches = ordered_json::array();
        for (const Touch& touch : is.touches) {
            touches.push_back({touch.fingerId, static_cast<int>(touch.phase),
                               Number(touch.position.x), Number(touch.position.y)});
        }
        line["t"] = std::move(touches);
    }
    // Remembered even when no line comes out, so the next frame is compared with this one and not
    // with the last one written.
    last_ = frame;
    const bool changed = line.size() > 1;
    // Frame 0 gets its line even when it equals the defaults, because lastLine_ is still -1. After
    // a line at frame 120 with no change since, frames 121 to 419 give nothing and 420 gives a
    // bare mark.
    if (!changed && lastLine_ >= 0 && frame.frame - lastLine_ < kMarkEvery) {
        return std::nullopt;
    }
    lastLine_ = frame.frame;
    return line.dump();
}

// Takes the number of frames, not the last frame's number: a run of frames 0 to 119 ends with 120.
std::string CompactWriter::EndLine(std::int64_t frames) {
    return ordered_json{{"end", frames}}.dump();
}

std::variant<std::vector<RecordedFrame>, RecordingFault> ReadCompactFrames(
    const std::vector<std::string_view>& lines, std::size_t firstLine) {
    std::vector<RecordedFrame> frames;
    RecordedFrame current;
    bool ended = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t lineNumber = firstLine + i;
        try {
            // Thrown inside the try, so that it is reported with the number of the surplus line.
            if (ended) {
                throw Fault{"a line after the end of the run"};
            }
            const json line = json::parse(lines[i]);
            Object(line, "line");
            if (line.contains("end")) {
                OnlyMembers(line, {"end"}, "");
                // The end may not lie before the frames already read, so it can lengthen the run
                // but not shorten it.
                const std::int64_t end =
                    Integer(line["end"], "end", static_cast<std::int64_t>(frames.size()),
                            kLongestRecording);
                // HoldUntil copies the last frame, and here there is none. An end of 0 passes and
                // is answered by the "no frames" fault after the loop.
                if (frames.empty() && end > 0) {
                    throw Fault{"end: a run of " + std::to_string(end) + " frames with none given"};
                }
                HoldUntil(frames, end);
                ended = true;
                continue;
            }
            OnlyMembers(line, {"f", "dt", "s", "p", "b", "k", "t"}, "");
            const auto due = static_cast<std::int64_t>(frames.size());
            const std::int64_t frame =
                Integer(Member(line, "f", ""), "f", 0, kLongestRecording - 1);
            // The first line must be frame 0, as nothing before it could be held. After frame 120,
            // a second 120 is refused, 121 follows directly, and 300 first has 121 to 299 filled
            // in.
            if (frames.empty() ? frame != 0 : frame < due) {
                throw Fault{"frame " + std::to_string(frame) + " where frame " +
                            std::to_string(frames.empty() ? 0 : due) + " or a later one was due"};
            }
            if (!frames.empty()) {
                HoldUntil(frames, frame);
            }
            ApplyChanges(line, current);
            current.frame = frame;
            // A copy goes into the list, while `current` stays as the base for the next line's
            // changes.
            frames.push_back(current);
        } catch (const json::exception& error) {
            return RecordingFault{lineNumber, CutText(WithoutTag(error.what()), 200)};
        } catch (const Fault& fault) {
            return RecordingFault{lineNumber, fault.what};
        }
    }
    if (frames.empty()) {
        return RecordingFault{firstLine, "no frames"};
    }
    return frames;
}

}  // namespace engine
