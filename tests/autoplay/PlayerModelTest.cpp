#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "autoplay/PlayerModel.hpp"

namespace {

using autoplay::SafeWindow;
using autoplay::SegmentAsk;
using autoplay::Skill;

struct ModelCase {
    const char* name;
    std::vector<SegmentAsk> segments;
    Skill skill;
    double chance;  // worked out by hand from the normal table
};

void PrintTo(const ModelCase& c, std::ostream* out) {
    *out << c.name;
}

class ModelOnHandMadeWindows : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelOnHandMadeWindows, MatchesTheClosedForm) {
    const ModelCase& c = GetParam();
    EXPECT_NEAR(autoplay::RunChance(c.segments, c.skill), c.chance, 5e-4);
}

const Skill kSteady{"steady", 40.0, 150.0};
const Skill kShaky{"shaky", 140.0, 150.0};
const SegmentAsk kNarrow{SafeWindow{500.0, 600.0}, std::nullopt, false};

INSTANTIATE_TEST_SUITE_P(
    Windows, ModelOnHandMadeWindows,
    ::testing::Values(
        // Aimed at 1000 ms, 12 spreads from either edge.
        ModelCase{"wide", {{SafeWindow{0.0, 2000.0}, std::nullopt, false}}, kShaky, 1.0},
        // 50 ms either side of the aim: 2 Phi(1.25) - 1.
        ModelCase{"narrow", {kNarrow}, kSteady, 0.7887},
        // The middle (100 ms) is sooner than the hand can act: it aims at its floor, and every
        // early miss lands on the floor, inside the window: Phi(50 / 140).
        ModelCase{"open at once, aim on the floor",
                  {{SafeWindow{0.0, 200.0}, std::nullopt, false}},
                  kShaky,
                  0.6395},
        ModelCase{"over before the hand can act",
                  {{SafeWindow{0.0, 120.0}, std::nullopt, false}},
                  kSteady,
                  0.0},
        // The same window in hold mode: the player let go there, so the press is planned and
        // aimed at the middle, 60 ms: Phi(60 / 40).
        ModelCase{
            "planned, no floor", {{SafeWindow{0.0, 120.0}, std::nullopt, true}}, kSteady, 0.9332},
        // Three narrow ones in a row: the single chance cubed.
        ModelCase{"three narrow in a row", {kNarrow, kNarrow, kNarrow}, kSteady, 0.4906},
        // A hold let go within 50 ms of the middle of its 100 ms of good releases, -50 ms, or
        // up to half a frame (8.3 ms) past their end: Phi(58.3 / 40) - Phi(-50 / 40), times
        // the narrow press, 2 Phi(50 / 40) - 1.
        ModelCase{"press and a narrow release",
                  {{SafeWindow{500.0, 600.0}, SafeWindow{-100.0, 0.0}, false}},
                  kSteady,
                  0.6483},
        // Good releases only well after the turn point: the player aims at their middle, not
        // before the turn, 200 ms from either edge: Phi(208.3 / 140) - Phi(-200 / 140).
        ModelCase{"a release that must come late",
                  {{std::nullopt, SafeWindow{100.0, 500.0}, false}},
                  kShaky,
                  0.8551},
        // Good releases from 500 ms before the turn, but only those from 200 ms before it take
        // the runner round: aimed at -100 ms, round with Phi(108.3 / 140) - Phi(-100 / 140) =
        // 0.5430, short with Phi(-100 / 140) - Phi(-400 / 140) = 0.2354 and then let go again.
        ModelCase{"a release aimed round the turn, short of it tried again",
                  {{std::nullopt, SafeWindow{-500.0, 0.0}, false, -200.0}},
                  kShaky,
                  0.7101},
        ModelCase{
            "a segment with nothing on it", {{std::nullopt, std::nullopt, false}}, kShaky, 1.0}),
    [](const ::testing::TestParamInfo<ModelCase>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// The sweep's timings each stand for half a sampling step either side; a segment it did not
// search asks nothing of the press.
TEST(PlayerModel, ReadsTheSweepsWindowWithHalfAStepEitherSide) {
    autoplay::SegmentWindow window;
    window.fromMs = 500;
    window.toMs = 600;
    window.widthMs = 150;
    window.releaseMs = autoplay::SegmentWindow::Release{-500, 0};
    const SegmentAsk ask = autoplay::AskOf(window, autoplay::Mode::Swipe);
    ASSERT_TRUE(ask.press && ask.release);
    EXPECT_DOUBLE_EQ(ask.press->fromMs, 475.0);
    EXPECT_DOUBLE_EQ(ask.press->toMs, 625.0);
    EXPECT_DOUBLE_EQ(ask.release->fromMs, -525.0);
    EXPECT_DOUBLE_EQ(ask.release->toMs, 25.0);

    window.searched = false;
    EXPECT_FALSE(autoplay::AskOf(window, autoplay::Mode::Swipe).press);
}

// A death restarts the level, so a level passed in one run in four costs three deaths on
// average; one nobody passes costs without end.
TEST(PlayerModel, ExpectedDeathsCountTheRunsBeforeTheFirstClearOne) {
    EXPECT_DOUBLE_EQ(autoplay::ExpectedDeaths(0.25), 3.0);
    EXPECT_DOUBLE_EQ(autoplay::ExpectedDeaths(1.0), 0.0);
    EXPECT_EQ(autoplay::ExpectedDeaths(0.0), std::numeric_limits<double>::infinity());
}

}  // namespace
