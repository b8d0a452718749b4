#include "platform/runtime/DeltaSnap.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace engine {
namespace {

// Frames that jitter around 60 Hz step exactly 1/60 s, and over a second the game time is the
// wall time to within a frame.
TEST(DeltaSnap, JitterBecomesWholeIntervalsThatKeepToTheClock) {
    DeltaSnap snap(60);
    const std::vector<double> measured = {0.0167, 0.0176, 0.0160, 0.0200, 0.0134, 0.0168};
    std::set<float> deltas;
    double wall = 0.0;
    double game = 0.0;
    for (int frame = 0; frame < 600; ++frame) {
        const double seconds = measured[static_cast<std::size_t>(frame) % measured.size()];
        const float delta = snap.Next(seconds);
        deltas.insert(delta);
        wall += seconds;
        game += delta;
    }
    EXPECT_EQ(deltas, (std::set<float>{1.0F / 60.0F, 2.0F / 60.0F})) << "whole intervals only";
    EXPECT_NEAR(game, wall, 1.0 / 60.0);
}

// A frame that missed the display's refresh steps two intervals; a stall is not paid back by
// the frames after it.
TEST(DeltaSnap, AMissedRefreshIsTwoIntervalsAndAStallIsNotCarried) {
    DeltaSnap snap(60);
    EXPECT_FLOAT_EQ(snap.Next(2.1 / 60.0), 2.0F / 60.0F);
    DeltaSnap stalled(60);
    EXPECT_FLOAT_EQ(stalled.Next(0.1), 6.0F / 60.0F);
    EXPECT_FLOAT_EQ(stalled.Next(1.0 / 60.0), 1.0F / 60.0F);
    DeltaSnap fast(60);
    EXPECT_FLOAT_EQ(fast.Next(0.001), 1.0F / 60.0F) << "never a frame without time";
}

}  // namespace
}  // namespace engine
