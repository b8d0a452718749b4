/*
 * Checks that a recorded run survives being written as text and read back. Frames go through a
 * CompactWriter, which gives no line for a frame it can leave out, and ReadRun rebuilds the full
 * list from the lines that remain. The tests compare that list with the original, count the lines
 * spent, cut the text short, and feed in broken lines to check the reported line number and
 * message.
 */
#include "platform/input/CompactRecording.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputRecording.hpp"

namespace engine {
namespace {

using Frames = std::vector<RecordedFrame>;

// A run as the tape writes it: the header, the lines the writer gives, the end.
std::string Written(const Frames& frames, std::size_t* lines = nullptr) {
    // One writer serves the whole run, because whether a frame gets a line depends on the frames
    // before it.
    CompactWriter writer;
    std::string text = RecordingHeaderLine(RecordingHeader{}) + "\n";
    std::size_t count = 0;
    for (const RecordedFrame& frame : frames) {
        if (const auto line = writer.Line(frame)) {
            text += *line + "\n";
            ++count;
        }
    }
    if (lines != nullptr) {
        *lines = count;
    }
    // The end line carries the total frame count, so frames left out after the last written line
    // can still be restored.
    return text + CompactWriter::EndLine(static_cast<std::int64_t>(frames.size())) + "\n";
}

Frames Read(const std::string& text) {
    auto read = ReadRun(text);
    if (const auto* fault = std::get_if<RecordingFault>(&read)) {
        ADD_FAILURE() << "line " << fault->line << ": " << fault->what;
        // ADD_FAILURE does not stop the test, so the caller gets an empty list to go on with.
        return {};
    }
    EXPECT_TRUE(std::get<Recording>(read).header.has_value());
    return std::get<Recording>(read).frames;
}

// A held key, a drag of two fingers, a pointer between pixels and a change of delta.
Frames BusyRun() {
    Frames frames;
    for (std::int64_t number = 0; number < 700; ++number) {
        RecordedFrame frame;
        frame.frame = number;
        frame.delta = number < 400 ? 1.0F / 60.0F : 1.0F / 30.0F;
        frame.input.screenSize = number < 500 ? Vector2Int{540, 960} : Vector2Int{960, 540};
        frame.input.pointer = {number >= 100 && number < 110 ? 12.25F : 0.0F, -0.0F};
        PressState& space = frame.input.keys[static_cast<std::size_t>(Key::Space)];
        // Frame 20 sets the first two flags, frames 21 to 79 the second alone and frame 80 the
        // third alone, so the input changes at 20, 21, 80 and 81.
        space = {number == 20, number >= 20 && number < 80, number == 80};
        frame.input.buttons[1] = {false, number >= 30 && number < 35, false};
        if (number >= 200 && number < 210) {
            // The first id is 2^53 + 1, which a double cannot hold: a reader going through one
            // would return 9007199254740992. The moving y makes each of the ten frames differ.
            frame.input.touches = {
                {9007199254740993, {5.5F, 6.0F + static_cast<float>(number)}, TouchPhase::Moved},
                {Input::kMouseTouchId, {1e30F, -7.0F}, TouchPhase::Stationary}};
        }
        frames.push_back(frame);
    }
    return frames;
}

TEST(CompactRecording, EveryFrameComesBackExactly) {
    const Frames written = BusyRun();
    EXPECT_TRUE(Read(Written(written)) == written);
}

// Frames whose input and delta repeat the one before cost nothing, but for a mark every five
// seconds that keeps a crashed run's end.
TEST(CompactRecording, KeepsOnlyTheFramesThatChanged) {
    Frames still(3000);
    for (std::size_t i = 0; i < still.size(); ++i) {
        still[i].frame = static_cast<std::int64_t>(i);
        still[i].delta = 1.0F / 60.0F;
    }
    std::size_t lines = 0;
    const std::string text = Written(still, &lines);
    // Frame 0's line is part of this count and the end line is not. A mark every 300 frames, for
    // example, would allow 10 lines, at 0, 300 and so on to 2700.
    EXPECT_EQ(lines, 3000 / CompactWriter::kMarkEvery);
    EXPECT_TRUE(Read(text) == still);
    EXPECT_NE(text.find("{\"f\":0,\"dt\":0.016666668}\n"), std::string::npos) << text;
}

// A run that stopped without its end (a crash) plays to its last line.
TEST(CompactRecording, ARunWithoutItsEndStopsAtItsLastLine) {
    const Frames written = BusyRun();
    std::string text = Written(written);
    text.erase(text.rfind("{\"end\""));
    const Frames read = Read(text);
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read.back().frame, 500) << "the last line: the screen turned";
    // Frames 501 to 699 repeat frame 500 and had no lines of their own, so without the end line
    // they are lost and 501 frames remain.
    EXPECT_TRUE(read == Frames(written.begin(), written.begin() + 501));
}

TEST(CompactRecording, AFaultyLineIsNamed) {
    const std::string header = RecordingHeaderLine(RecordingHeader{}) + "\n";
    struct Case {
        std::string lines;
        std::size_t line;
        std::string what;
    };
    const std::vector<Case> cases = {
        {"{\"f\":1}\n", 2, "frame 1 where frame 0 or a later one was due"},
        {"{\"f\":0}\n{\"f\":0}\n", 3, "frame 0 where frame 1 or a later one was due"},
        {"{\"f\":0,\"k\":[64,0,0]}\n", 2, "k[0]: expected a whole number from 0 to 63, got 64"},
        {"{\"f\":0,\"b\":[0,0]}\n", 2, "b: expected a list of 3, got a list of 2"},
        {"{\"f\":0,\"t\":[[1,5,0,0]]}\n", 2, "t[0][1]: expected a whole number from 0 to 4, got 5"},
        {"{\"f\":0,\"dt\":2}\n", 2, "dt: expected a number from 0.0 to 1.0, got 2"},
        {"{\"f\":0,\"x\":1}\n", 2, "unknown field \"x\""},
        {"{\"f\":0}\n{\"end\":0}\n", 3, "end: expected a whole number from 1 to 648000, got 0"},
        {"{\"f\":0}\n{\"end\":99999999}\n", 3,
         "end: expected a whole number from 1 to 648000, got 99999999"},
        {"{\"f\":0}\n{\"end\":5}\n{\"f\":6}\n", 4, "a line after the end of the run"},
        {"", 2, "no frames"},
    };
    for (const Case& c : cases) {
        const auto read = ReadRun(header + c.lines);
        // Stops here on a run that was accepted, since std::get would throw on the wrong
        // alternative.
        ASSERT_TRUE(std::holds_alternative<RecordingFault>(read)) << c.lines;
        EXPECT_EQ(std::get<RecordingFault>(read).line, c.line) << c.lines;
        EXPECT_EQ(std::get<RecordingFault>(read).what, c.what) << c.lines;
    }
}

}  // namespace
}  // namespace engine
