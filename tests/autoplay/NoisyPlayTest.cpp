#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "TestGame.hpp"
#include "app/ComponentRegistration.hpp"
#include "autoplay/NoisyPlay.hpp"
#include "autoplay/PlayerModel.hpp"

namespace {

using autoplay::Mode;
using autoplay::StageJob;

engine::RuntimeConfig Shipped() {
    RegisterGameComponents();
    engine::RuntimeConfig config;
    config.assetsDir = testing_support::ShippedAssets();
    return config;
}

autoplay::SegmentWindow Window(int fromMs, int toMs) {
    autoplay::SegmentWindow window;
    window.fromMs = fromMs;
    window.toMs = toMs;
    window.widthMs = toMs - fromMs + 50;
    return window;
}

const autoplay::SegmentWindow::Release kLetGoBeforeTheTurn{-500, 0};

// The same seed misses by the same amounts, press after press; another seed by others.
TEST(NoisyHand, MissesTheSameWayFromTheSameSeed) {
    const autoplay::Skill shaky = autoplay::kSkills[2];
    autoplay::NoisyHand first(shaky, Mode::Hold, 42, 1000.0F / 60.0F);
    autoplay::NoisyHand again(shaky, Mode::Hold, 42, 1000.0F / 60.0F);
    autoplay::NoisyHand other(shaky, Mode::Hold, 43, 1000.0F / 60.0F);
    std::vector<int> frames[3];
    for (int i = 0; i < 20; ++i) {
        frames[0].push_back(first.PressFrame(Window(600, 1400)));
        frames[0].push_back(first.ReleaseShift(kLetGoBeforeTheTurn));
        frames[1].push_back(again.PressFrame(Window(600, 1400)));
        frames[1].push_back(again.ReleaseShift(kLetGoBeforeTheTurn));
        frames[2].push_back(other.PressFrame(Window(600, 1400)));
        frames[2].push_back(other.ReleaseShift(kLetGoBeforeTheTurn));
    }
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_NE(frames[0], frames[2]);
}

// Aimed at the window's middle (1000 ms = 60 frames), never sooner than the floor (9 frames),
// and spread as wide as the skill's error.
TEST(NoisyHand, AimsAtTheMiddleWithTheSkillsSpread) {
    const autoplay::Skill casual = autoplay::kSkills[1];
    autoplay::NoisyHand hand(casual, Mode::Swipe, 5, 1000.0F / 60.0F);
    double sum = 0.0;
    double squares = 0.0;
    const int presses = 4000;
    for (int i = 0; i < presses; ++i) {
        const int frame = hand.PressFrame(Window(600, 1400));
        sum += frame;
        squares += static_cast<double>(frame) * frame;
        ASSERT_GE(frame, 9);
    }
    const double mean = sum / presses;
    const double spread = std::sqrt(squares / presses - mean * mean);
    EXPECT_NEAR(mean, 60.0, 0.3);
    EXPECT_NEAR(spread, casual.sigmaMs * 60.0 / 1000.0, 0.3);
}

struct ReleaseCase {
    const char* name;
    std::optional<autoplay::SegmentWindow::Release> window;
    double meanFrames;
};

class NoisyRelease : public ::testing::TestWithParam<ReleaseCase> {};

// A hold is let go around the middle of its good releases that take the runner round the turn,
// where an error either way hurts least; with no window known, a moment before the turn point
// (75 ms = 4.5 frames).
TEST_P(NoisyRelease, CentresOnWhereTheModelAims) {
    autoplay::NoisyHand hand(autoplay::kSkills[2], Mode::Hold, 9, 1000.0F / 60.0F);
    double sum = 0.0;
    const int releases = 4000;
    for (int i = 0; i < releases; ++i) {
        sum += hand.ReleaseShift(GetParam().window);
    }
    EXPECT_NEAR(sum / releases, GetParam().meanFrames, 0.4);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, NoisyRelease,
    ::testing::Values(ReleaseCase{"BeforeTheTurn", kLetGoBeforeTheTurn, -15.0},
                      ReleaseCase{"AfterTheTurn", autoplay::SegmentWindow::Release{0, 400}, 12.0},
                      // From -500 ms the runner stops short of the turn; from -200 it gets round.
                      ReleaseCase{"RoundTheTurn", autoplay::SegmentWindow::Release{-500, 0, -200},
                                  -6.0},
                      ReleaseCase{"NoneKnown", std::nullopt, -4.5}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return info.param.name; });

class NoisyTry : public ::testing::TestWithParam<StageJob> {};

// A try is the game, the bot and a seeded hand, all deterministic: the same seed plays the same
// try to the same frame.
TEST_P(NoisyTry, ReplaysFromItsSeed) {
    autoplay::StageResult results[2];
    for (autoplay::StageResult& result : results) {
        const std::unique_ptr<engine::HeadlessRuntime> runtime =
            autoplay::StartJob(Shipped(), GetParam());
        ASSERT_NE(runtime, nullptr);
        result = autoplay::PlayNoisyTry(*runtime, GetParam().mode, autoplay::SearchSettings{},
                                        autoplay::kSkills[2], 11);
    }
    EXPECT_EQ(results[0].outcome, results[1].outcome);
    EXPECT_EQ(results[0].frames, results[1].frames);
    EXPECT_EQ(results[0].windows.size(), results[1].windows.size());
}

INSTANTIATE_TEST_SUITE_P(Modes, NoisyTry,
                         ::testing::Values(StageJob{4, 1, Mode::Swipe}, StageJob{4, 1, Mode::Hold}),
                         [](const ::testing::TestParamInfo<StageJob>& info) {
                             return std::string(autoplay::ModeName(info.param.mode));
                         });

}  // namespace
