/*
 * Checks that recorded input frames survive being written as text and read back, and that a
 * damaged recording is refused with the right line number and message. BusyFrame supplies a frame
 * full of awkward values, RecordedFrameLine turns it into one JSON line, and ReadRecording takes
 * the joined lines and returns either the frames or a fault. For the refusals, LineWith swaps or
 * drops one field of a good line, so a case differs from valid input in a single place.
 */
#include "platform/input/InputRecording.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Frames = std::vector<RecordedFrame>;

std::variant<Frames, RecordingFault> Read(const std::string& text) {
    return ReadRecording(text);
}

// The values are picked to expose lossy conversion. 9007199254740993 is 2^53 + 1, which a double
// cannot hold, so an id that passed through floating point would come back as 9007199254740992.
// 0.1F and 1.0F / 60.0F have no exact binary form, and 1e30F needs an exponent.
RecordedFrame BusyFrame(std::int64_t number) {
    RecordedFrame frame;
    frame.frame = number;
    frame.delta = 1.0F / 60.0F;
    frame.input.screenSize = {720, 1280};
    frame.input.pointer = {12.25F, -3.0F};
    // The flags are down, held, up. Down and up without held is a press let go within one frame,
    // so the three have to be stored separately and not worked out from each other.
    frame.input.buttons[0] = {true, false, true};
    frame.input.buttons[1] = {false, true, false};
    frame.input.keys[static_cast<std::size_t>(Key::Space)] = {true, true, false};
    frame.input.keys[static_cast<std::size_t>(Key::A)] = {false, false, true};
    frame.input.touches = {{Input::kMouseTouchId, {0.1F, 1e30F}, TouchPhase::Canceled},
                           {9007199254740993, {5, 6}, TouchPhase::Began},
                           {2, {7, 8}, TouchPhase::Stationary}};
    return frame;
}

TEST(InputRecording, EveryFieldComesBackExactly) {
    // The empty frame sits between two busy ones, so a reader that carried buttons, keys or
    // touches over from the previous line would fail the comparison.
    const Frames written = {BusyFrame(0), RecordedFrame{1, 0.1F, {}}, BusyFrame(2)};
    std::string text;
    for (const RecordedFrame& frame : written) {
        // RecordedFrameLine returns the line without its break. The caller has to add it, because
        // a recording whose last line has no break is refused as cut short.
        text += RecordedFrameLine(frame) + "\n";
    }
    const auto read = Read(text);
    // The streamed message is evaluated only when the assertion fails, so std::get finds a fault
    // there and does not throw on a good read.
    ASSERT_TRUE(std::holds_alternative<Frames>(read)) << std::get<RecordingFault>(read).what;
    EXPECT_EQ(std::get<Frames>(read), written);
    // Pins the text itself, which a round trip cannot do: a change made to writer and reader alike
    // would still pass the check above.
    EXPECT_EQ(RecordedFrameLine(RecordedFrame{3, 0.5F, {}}),
              R"({"frame":3,"dt":0.5,"screen":[1080,1920],"pointer":[0.0,0.0],)"
              R"("buttons":{"down":[],"held":[],"up":[]},"touches":[],)"
              R"("keys":{"down":[],"held":[],"up":[]}})");
}

// A good line with one field replaced (or removed, when the value is empty).
std::string LineWith(const std::string& field, const std::string& value, int frame = 0) {
    std::string line = RecordedFrameLine(BusyFrame(frame));
    // Including the quotes and the colon keeps the search from matching a string value. The field
    // must be present in the line, since the result is not checked.
    const std::size_t at = line.find("\"" + field + "\":");
    int depth = 0;
    std::size_t end = line.find(':', at) + 1;
    for (; end < line.size(); ++end) {
        // The value ends at a comma outside any bracket, or at the brace that closes the whole
        // frame. For "screen":[720,1280], the inner comma is seen at depth 1 and skipped, and the
        // scan stops at the comma after the bracket. Quoted text is not treated specially.
        const char c = line[end];
        depth += (c == '[' || c == '{') ? 1 : (c == ']' || c == '}') ? -1 : 0;
        if (depth < 0 || (depth == 0 && c == ',')) {
            break;
        }
    }
    if (value.empty()) {
        // Removing a field must also remove one comma to leave valid JSON: the one before it for
        // the last field, the one after it for the others.
        const bool last = line[end] == '}';
        return line.substr(0, last ? at - 1 : at) + line.substr(last ? end : end + 1);
    }
    return line.substr(0, line.find(':', at) + 1) + value + line.substr(end);
}

TEST(InputRecording, AFaultyFileIsRefusedAtItsFirstFaultyLine) {
    const std::string good = RecordedFrameLine(BusyFrame(0)) + "\n";
    // Left without a line break so that cases can use it as an unfinished last line or cut it at a
    // chosen length.
    const std::string second = RecordedFrameLine(BusyFrame(1));
    struct Case {
        std::string text;
        // Counted from 1 within the whole text. A parse error also names a line, but that one
        // counts within the single line being parsed, so it reads 1 even when this is 2.
        std::size_t line;
        std::string what;
    };
    // Several numbers sit just past a type's range: 4294967296 is 2^32 and would wrap to 0 in 32
    // bits, 9223372036854775808 is one more than a signed 64-bit integer holds, and 1e39 fits a
    // double but not a float. 1e400 overflows even a double, so the parser refuses it before a
    // field can be named.
    const std::vector<Case> cases = {
        {"", 1, "no frames"},
        {good + second, 2, "cut short: the last line has no line break"},
        {good + second.substr(0, 40), 2, "cut short: the last line has no line break"},
        {good + second.substr(0, 40) + "\n", 2,
         "parse error at line 1, column 41: syntax error while parsing object key - invalid "
         "string: missing closing quote; last read: '\"scr'; expected string literal"},
        {good + "\n", 2,
         "parse error at line 1, column 1: syntax error while parsing value - unexpected end of "
         "input; expected '[', '{', or a literal"},
        {"[1, 2]\n", 1, "expected a frame object, got a list of 2"},
        {LineWith("frame", "1") + "\n", 1, "frame 1 where frame 0 was due"},
        {good + good, 2, "frame 0 where frame 1 was due"},
        {LineWith("frame", "") + "\n", 1, "no \"frame\""},
        {LineWith("frame", "-1") + "\n", 1,
         "frame: expected a whole number from 0 to 9223372036854775807, got -1"},
        {LineWith("frame", "0.0") + "\n", 1,
         "frame: expected a whole number from 0 to 9223372036854775807, got 0.0"},
        {LineWith("frame", "18446744073709551615") + "\n", 1,
         "frame: expected a whole number from 0 to 9223372036854775807, got "
         "18446744073709551615"},
        {LineWith("dt", "") + "\n", 1, "no \"dt\""},
        {LineWith("dt", "1.5") + "\n", 1, "dt: expected a number from 0.0 to 1.0, got 1.5"},
        {LineWith("dt", "-0.01") + "\n", 1, "dt: expected a number from 0.0 to 1.0, got -0.01"},
        {LineWith("dt", "\"fast\"") + "\n", 1,
         "dt: expected a number from 0.0 to 1.0, got \"fast\""},
        {LineWith("dt", "1e400") + "\n", 1, "number overflow parsing '1e400'"},
        {LineWith("screen", "[0, 1920]") + "\n", 1,
         "screen[0]: expected a whole number from 1 to 2147483647, got 0"},
        {LineWith("screen", "[1080, 4294967296]") + "\n", 1,
         "screen[1]: expected a whole number from 1 to 2147483647, got 4294967296"},
        {LineWith("screen", "[1080]") + "\n", 1, "screen: expected a list of 2, got a list of 1"},
        {LineWith("pointer", "[1e39, 0]") + "\n", 1,
         "pointer[0]: expected a number from -3.4028234663852886e+38 to "
         "3.4028234663852886e+38, got 1e+39"},
        {LineWith("pointer", "{\"x\": 1}") + "\n", 1,
         "pointer: expected a list of 2, got an object"},
        {LineWith("buttons", R"({"down": ["middle"], "held": [], "up": []})") + "\n", 1,
         "buttons.down[0]: \"middle\" is none of primary, secondary"},
        {LineWith("buttons", R"({"down": [], "held": []})") + "\n", 1, "buttons: no \"up\""},
        {LineWith("keys", R"({"down": [], "held": "space", "up": []})") + "\n", 1,
         "keys.held: expected a list, got \"space\""},
        {LineWith("keys", R"({"down": [], "held": [], "up": [], "wasd": []})") + "\n", 1,
         "keys: unknown field \"wasd\""},
        {LineWith("touches", R"([{"id": 1, "phase": "hover", "position": [0, 0]}])") + "\n", 1,
         "touches[0].phase: \"hover\" is none of began, moved, stationary, ended, canceled"},
        {LineWith("touches", R"([{"id": 1.5, "phase": "began", "position": [0, 0]}])") + "\n", 1,
         "touches[0].id: expected a whole number from -9223372036854775808 to "
         "9223372036854775807, got 1.5"},
        {LineWith("touches",
                  R"([{"id": 9223372036854775808, "phase": "began", "position": [0, 0]}])") +
             "\n",
         1,
         "touches[0].id: expected a whole number from -9223372036854775808 to "
         "9223372036854775807, got 9223372036854775808"},
        {LineWith("touches", R"([{"phase": "began", "position": [0, 0]}])") + "\n", 1,
         "touches[0]: no \"id\""},
        {LineWith("touches", "[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]") + "\n", 1,
         "touches[0]: expected an object, got a list of 1"},
        {LineWith("touches", "[]").substr(0, LineWith("touches", "[]").size() - 1) +
             ",\"mouse\":1}\n",
         1, "unknown field \"mouse\""},
        {"{\"frame\": 0, \"dt\": \"\xff\"}\n", 1,
         "parse error at line 1, column 21: syntax error while parsing value - invalid string: "
         "ill-formed UTF-8 byte; last read: '\"\xff'"},
    };
    for (const Case& c : cases) {
        const auto read = Read(c.text);
        // Must be fatal, because std::get on the next line would throw if the text had been
        // accepted.
        ASSERT_TRUE(std::holds_alternative<RecordingFault>(read)) << c.text;
        const RecordingFault& fault = std::get<RecordingFault>(read);
        EXPECT_EQ(fault.line, c.line) << c.text;
        EXPECT_EQ(fault.what, c.what) << c.text;
    }
}

}  // namespace
}  // namespace engine
