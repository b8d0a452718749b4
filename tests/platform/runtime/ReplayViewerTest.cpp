/*
 * Checks how a replay viewer turns commands into the number of recorded frames to run on each
 * pass. The tests play the window's part: they ask for a count, add it to the current frame number
 * and give that number back with the next pass or command. Speed, pause and jumps show up in those
 * counts, in the text a command returns and in a rewind target that is taken separately.
 */
#include "platform/runtime/ReplayViewer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Recorded frames run over so many passes of the window, from frame `now` on.
std::vector<int> Passes(ReplayViewer& viewer, std::int64_t& now, int passes) {
    std::vector<int> frames;
    for (int pass = 0; pass < passes; ++pass) {
        frames.push_back(viewer.FramesThisPass(now));
        // The viewer is told the position through `now`, so the caller's counter has to move on by
        // what was just run.
        now += frames.back();
    }
    return frames;
}

TEST(ReplayViewer, SpeedsFromAQuarterToFourTimes) {
    ReplayViewer viewer;
    std::int64_t now = 0;
    EXPECT_EQ(Passes(viewer, now, 3), (std::vector<int>{1, 1, 1}));
    viewer.Command(ViewerCommand::Faster, now);
    EXPECT_EQ(*viewer.Command(ViewerCommand::Faster, now), "replay: 4x");
    EXPECT_FALSE(viewer.Command(ViewerCommand::Faster, now)) << "4x is the fastest";
    EXPECT_EQ(Passes(viewer, now, 2), (std::vector<int>{4, 4}));
    for (int i = 0; i < 4; ++i) {
        viewer.Command(ViewerCommand::Slower, now);
    }
    EXPECT_DOUBLE_EQ(viewer.Speed(), 0.25);
    // A quarter of a frame is earned per pass, so a whole one comes due on every fourth.
    EXPECT_EQ(Passes(viewer, now, 8), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(ReplayViewer, PausedItStepsOneFrameAtATime) {
    ReplayViewer viewer;
    std::int64_t now = 10;
    EXPECT_EQ(*viewer.Command(ViewerCommand::PauseOrPlay, now), "replay: paused at frame 10");
    EXPECT_EQ(Passes(viewer, now, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(*viewer.Command(ViewerCommand::StepOne, now), "replay: frame 11");
    // StepOne left `now` at 10; the next pass hands out the single frame, then the pause holds
    // again.
    EXPECT_EQ(Passes(viewer, now, 3), (std::vector<int>{1, 0, 0}));
    viewer.Command(ViewerCommand::PauseOrPlay, now);
    EXPECT_FALSE(viewer.Command(ViewerCommand::StepOne, now)) << "only paused";
}

// Ahead, the frames between run without drawing and the replay pauses on the frame; back, the
// replay starts over for it; past the end, the last frame.
TEST(ReplayViewer, JumpsAheadWithoutDrawingAndBackByStartingOver) {
    ReplayViewer viewer;
    viewer.SetLength(5000);
    std::int64_t now = 100;
    EXPECT_EQ(*viewer.Command(ViewerCommand::Jump, now, "1300"), "replay: on to frame 1300");
    EXPECT_TRUE(viewer.Skipping(now));
    // From 100 to 1300 is 1200 frames, run as 600 and 600; the third pass gets none because the
    // jump ended paused.
    EXPECT_EQ(Passes(viewer, now, 3), (std::vector<int>{600, 600, 0}));
    EXPECT_EQ(now, 1300);
    EXPECT_TRUE(viewer.Paused());
    EXPECT_FALSE(viewer.Skipping(now));
    EXPECT_EQ(*viewer.Command(ViewerCommand::Jump, now, "20"),
              "replay: from the start to frame 20");
    EXPECT_EQ(viewer.TakeRewind(), 20);
    EXPECT_FALSE(viewer.TakeRewind()) << "once";
    // Frames count from 0, so a length of 5000 ends at frame 4999.
    EXPECT_EQ(*viewer.Command(ViewerCommand::Jump, now, "99999"), "replay: on to frame 4999");
    EXPECT_EQ(*viewer.Command(ViewerCommand::Jump, now, ""),
              "replay: type a frame number, then Enter, to jump there");
}

}  // namespace
}  // namespace engine
