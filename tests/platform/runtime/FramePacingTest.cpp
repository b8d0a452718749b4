// The frame limiter's deadlines, the vsync probe and the pacer that picks between them, on a
// fake clock: time moves only when the code under test sleeps, yields or waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/FrameLimiter.hpp"
#include "platform/runtime/FramePacer.hpp"
#include "platform/runtime/VsyncProbe.hpp"
#include "platform/runtime/WakeMargin.hpp"

namespace {

using engine::FrameLimiter;
using engine::FramePacer;
using engine::PacingSettings;
using engine::VsyncProbe;
using engine::WakeMargin;

constexpr double kInterval = 1.0 / 60.0;
constexpr double kStretch = 0.001;

// Sleeps end late by `oversleep`; a yield takes `yieldTime`; input can arrive at a set moment.
class FakeClock final : public engine::PacingClock {
public:
    double Now() override { return now; }
    void Sleep(double seconds) override {
        sleptFor.push_back(seconds);
        now += seconds + oversleep;
    }
    void Yield() override {
        ++yields;
        now += yieldTime;
    }
    bool WaitForInput(double seconds) override {
        ++inputWaits;
        if (inputAt > now && inputAt < now + seconds) {
            now = inputAt;
            return true;
        }
        now += seconds;
        return false;
    }
    // The work of a frame.
    void Work(double seconds) { now += seconds; }

    double now = 100.0;
    double oversleep = 0.0;
    double yieldTime = 0.00005;
    double inputAt = -1.0;
    int yields = 0;
    int inputWaits = 0;
    std::vector<double> sleptFor;
};

std::vector<double> Repeat(double seconds, std::size_t times) {
    return std::vector<double>(times, seconds);
}

std::vector<double> Join(std::vector<double> first, const std::vector<double>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct Overshoot {
    double oversleep;
};

class LimiterOnTheBeat : public ::testing::TestWithParam<Overshoot> {};

// However late a sleep ends within the last stretch, frames start on the beat: the deadline is
// never missed early and the late part is waited out by yielding, not by sleeping.
TEST_P(LimiterOnTheBeat, StartsEveryFrameOneIntervalAfterTheLast) {
    FakeClock clock;
    clock.oversleep = GetParam().oversleep;
    FrameLimiter limiter(clock, kInterval, kStretch);
    const double first = limiter.FrameStart();
    for (int frame = 1; frame <= 120; ++frame) {
        clock.Work(0.004);
        limiter.WaitForDeadline();
        EXPECT_NEAR(limiter.FrameStart(), first + frame * kInterval, 1e-9);
        EXPECT_GE(clock.now, limiter.FrameStart());
        EXPECT_LT(clock.now, limiter.FrameStart() + kStretch + clock.yieldTime);
    }
    // A steady oversleep is learnt after the first frame: each sleep is shortened by it, and
    // the yielding still covers only the shortest last stretch.
    EXPECT_NEAR(clock.sleptFor.front(), kInterval - 0.004 - kStretch, 1e-6);
    for (std::size_t i = 1; i < clock.sleptFor.size(); ++i) {
        EXPECT_NEAR(clock.sleptFor[i], kInterval - 0.004 - kStretch - clock.oversleep, 1e-6);
    }
    EXPECT_LE(clock.yields * clock.yieldTime, 120 * (kStretch + clock.yieldTime));
}

INSTANTIATE_TEST_SUITE_P(Oversleeps, LimiterOnTheBeat,
                         ::testing::Values(Overshoot{0.0}, Overshoot{0.0002}, Overshoot{0.0009}));

// A frame that runs long starts the next one at once, and the beat counts from there: no burst
// of short frames to catch up.
TEST(FrameLimiter, AStallRestartsTheBeatInsteadOfCatchingUp) {
    FakeClock clock;
    FrameLimiter limiter(clock, kInterval, kStretch);
    clock.Work(0.050);
    const double stalledUntil = clock.now;
    limiter.WaitForDeadline();
    EXPECT_DOUBLE_EQ(limiter.FrameStart(), stalledUntil);
    EXPECT_TRUE(clock.sleptFor.empty());
    for (int frame = 1; frame <= 3; ++frame) {
        clock.Work(0.002);
        limiter.WaitForDeadline();
        EXPECT_NEAR(limiter.FrameStart() - stalledUntil, frame * kInterval, 1e-9);
    }
}

// A sleep that ends later than the last stretch allows is a stall of its own.
TEST(FrameLimiter, ASleepFarPastTheDeadlineRestartsTheBeat) {
    FakeClock clock;
    clock.oversleep = 0.005;
    FrameLimiter limiter(clock, kInterval, kStretch);
    const double deadline = limiter.Deadline();
    limiter.WaitForDeadline();
    EXPECT_GT(limiter.FrameStart(), deadline + kStretch);
    EXPECT_DOUBLE_EQ(limiter.FrameStart(), clock.now);
}

// On a busy machine sleeps end well past the shortest last stretch. The limiter learns that
// from the first late wake-up and ends its sleeps earlier, so later frames keep the beat.
TEST(FrameLimiter, SleepsThatEndLateAreLearntAndTheBeatHolds) {
    FakeClock clock;
    clock.oversleep = 0.0022;
    FrameLimiter limiter(clock, kInterval, kStretch);
    clock.Work(0.004);
    limiter.WaitForDeadline();
    EXPECT_DOUBLE_EQ(limiter.FrameStart(), clock.now);
    const double first = limiter.FrameStart();
    for (int frame = 1; frame <= 60; ++frame) {
        clock.Work(0.004);
        limiter.WaitForDeadline();
        EXPECT_NEAR(limiter.FrameStart(), first + frame * kInterval, 1e-9);
        EXPECT_LT(clock.now, limiter.FrameStart() + kStretch + clock.yieldTime);
    }
}

// However wildly sleeps overrun, the limiter never yields for longer than its ceiling in a
// frame, so a busy machine does not turn the wait into a busy loop.
TEST(FrameLimiter, YieldsNoLongerThanItsCeilingWhateverTheSleepsDo) {
    FakeClock clock;
    FrameLimiter limiter(clock, kInterval, kStretch);
    const std::vector<double> oversleeps{0.0, 0.030, 0.0005, 0.008, 0.0, 0.002, 0.012, 0.0};
    for (int frame = 0; frame < 200; ++frame) {
        clock.oversleep = oversleeps[static_cast<std::size_t>(frame) % oversleeps.size()];
        clock.Work(0.003);
        const int yieldsBefore = clock.yields;
        limiter.WaitForDeadline();
        EXPECT_LE((clock.yields - yieldsBefore) * clock.yieldTime,
                  FrameLimiter::kLongestLastStretch + clock.yieldTime);
        EXPECT_GE(limiter.LastStretch(), kStretch);
        EXPECT_LE(limiter.LastStretch(), FrameLimiter::kLongestLastStretch);
    }
}

struct WakeUps {
    const char* name;
    std::vector<double> lateness;
    // Where the margin ends up.
    double atLeast;
    double atMost;
};

void PrintTo(const WakeUps& wakeUps, std::ostream* out) {
    *out << wakeUps.name;
}

constexpr double kCeiling = 0.003;

class LearningTheMargin : public ::testing::TestWithParam<WakeUps> {};

TEST_P(LearningTheMargin, CoversTheLatestLateWakeUpWithinItsBounds) {
    WakeMargin margin(kStretch, kCeiling);
    for (const double late : GetParam().lateness) {
        margin.AddWakeUp(late);
    }
    EXPECT_GE(margin.Seconds(), GetParam().atLeast - 1e-12);
    EXPECT_LE(margin.Seconds(), GetParam().atMost + 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    WakeUps, LearningTheMargin,
    ::testing::Values(
        WakeUps{"punctual sleeps keep the floor", Repeat(0.0, 50), kStretch, kStretch},
        WakeUps{"early wake ups keep the floor", Repeat(-0.002, 5), kStretch, kStretch},
        WakeUps{"a late wake up raises it at once",
                {0.0, 0.0015},
                kStretch + 0.0015,
                kStretch + 0.0015},
        // The last wake-up was punctual enough, but the burst is not over yet.
        WakeUps{"the latest of a burst counts",
                {0.0005, 0.0012, 0.0007},
                kStretch + 0.0011,
                kStretch + 0.0012},
        WakeUps{"a stall raises it only to the ceiling", {0.050}, kCeiling, kCeiling},
        WakeUps{"punctual sleeps bring it down slowly", Join({0.0015}, Repeat(0.0, 10)),
                kStretch + 0.001, kStretch + 0.0014},
        WakeUps{"and all the way to the floor", Join({0.050}, Repeat(0.0, 1000)), kStretch,
                kStretch + 1e-9}),
    [](const ::testing::TestParamInfo<WakeUps>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        return name;
    });

// At rest nothing is presented, so the wait sleeps through to the deadline without yielding;
// input ends it at once and the next frame starts then.
TEST(FrameLimiter, ARestingWaitSleepsToTheDeadlineAndInputCutsItShort) {
    FakeClock clock;
    FrameLimiter limiter(clock, kInterval, kStretch);
    const double first = limiter.FrameStart();
    limiter.WaitForNextFrameOrInput();
    EXPECT_DOUBLE_EQ(limiter.FrameStart(), first + kInterval);
    EXPECT_EQ(clock.yields, 0);

    clock.inputAt = clock.now + 0.005;
    limiter.WaitForNextFrameOrInput();
    EXPECT_DOUBLE_EQ(clock.now, clock.inputAt);
    EXPECT_DOUBLE_EQ(limiter.FrameStart(), clock.inputAt);
}

struct ProbeCase {
    const char* name;
    std::vector<double> intervals;
    std::optional<bool> swapWaits;
};

void PrintTo(const ProbeCase& probe, std::ostream* out) {
    *out << probe.name;
}

class Probing : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(Probing, JudgesTheSwapByTheMedianInterval) {
    VsyncProbe probe(kInterval);
    for (const double interval : GetParam().intervals) {
        probe.Add(interval);
    }
    EXPECT_EQ(probe.SwapWaits(), GetParam().swapWaits);
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, Probing,
    ::testing::Values(
        ProbeCase{"too few to tell", Repeat(kInterval, VsyncProbe::kWindow - 1), std::nullopt},
        ProbeCase{"on the display's beat", Repeat(kInterval, VsyncProbe::kWindow), true},
        ProbeCase{"as fast as drawn", Repeat(0.002, VsyncProbe::kWindow), false},
        ProbeCase{"fast with a few shader stalls",
                  Join(Repeat(0.080, 5), Repeat(0.002, VsyncProbe::kWindow - 5)), false},
        ProbeCase{"on the beat, then no longer",
                  Join(Repeat(kInterval, VsyncProbe::kWindow), Repeat(0.002, VsyncProbe::kWindow)),
                  false},
        ProbeCase{"fast at first, later slow",
                  Join(Repeat(0.002, VsyncProbe::kWindow), Repeat(kInterval, VsyncProbe::kWindow)),
                  false}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = c == ' ' || c == ',' || c == '\'' ? '_' : c;
        }
        return name;
    });

class Pacer : public ::testing::Test {
protected:
    FramePacer Make(PacingSettings settings) {
        return FramePacer(clock, settings, [this](engine::DiagnosticLevel, std::string_view text) {
            lines.emplace_back(text);
        });
    }
    // Presented frames that each take `work`, with the swap waiting `swapWait` more. Answers
    // when each swap began.
    std::vector<double> Present(FramePacer& pacer, int frames, double work, double swapWait) {
        std::vector<double> swaps;
        for (int i = 0; i < frames; ++i) {
            clock.Work(work);
            pacer.BeforeSwap([this] { ++finishes; });
            swaps.push_back(clock.now);
            clock.Work(swapWait);
            pacer.EndOfPass(true);
        }
        return swaps;
    }

    FakeClock clock;
    std::vector<std::string> lines;
    int finishes = 0;
};

TEST_F(Pacer, WithoutVsyncTheLimiterPacesFromTheFirstFrame) {
    FramePacer pacer = Make({0, true, false});
    EXPECT_EQ(lines,
              std::vector<std::string>{"Frame pacing: 60 Hz by the frame limiter (no vsync)"});
    const std::vector<double> swaps = Present(pacer, 61, 0.002, 0.0);
    EXPECT_NEAR(swaps.back() - swaps.front(), 1.0, 1e-9);
    EXPECT_EQ(finishes, 61);
}

// The wait comes after the drawing and just before the swap, so frames that take more or less
// time to draw still reach the screen one interval apart.
TEST_F(Pacer, UnevenFramesAreStillPresentedOnTheBeat) {
    FramePacer pacer = Make({0, true, false});
    pacer.Restart();
    std::vector<double> swaps;
    for (const double work : {0.002, 0.012, 0.001, 0.015, 0.006}) {
        const std::vector<double> one = Present(pacer, 1, work, 0.0005);
        swaps.push_back(one.front());
    }
    for (std::size_t i = 1; i < swaps.size(); ++i) {
        EXPECT_NEAR(swaps[i] - swaps[i - 1], kInterval, 1e-9) << i;
    }
}

TEST_F(Pacer, FollowsASwapThatWaitsAndSaysSoOnce) {
    FramePacer pacer = Make({120, true, true});
    pacer.Restart();
    Present(pacer, 3 * static_cast<int>(VsyncProbe::kWindow), 0.002, 1.0 / 120.0 - 0.002);
    EXPECT_EQ(pacer.Limited(), false);
    EXPECT_TRUE(clock.sleptFor.empty());
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(lines, std::vector<std::string>{"Frame pacing: 120 Hz by vsync"});
}

// A driver that takes the vsync request and then presents at once is found out within one
// window of frames; from then on the limiter keeps the rate.
TEST_F(Pacer, TakesOverWhenTheSwapDoesNotWait) {
    FramePacer pacer = Make({60, true, true});
    pacer.Restart();
    Present(pacer, static_cast<int>(VsyncProbe::kWindow) + 1, 0.002, 0.0);
    EXPECT_EQ(pacer.Limited(), true);
    EXPECT_EQ(lines, std::vector<std::string>{
                         "Frame pacing: 60 Hz by the frame limiter (the swap does not wait)"});
    const std::vector<double> swaps = Present(pacer, 61, 0.002, 0.0);
    EXPECT_NEAR(swaps.back() - swaps.front(), 1.0, 1e-9);
}

// Frames that present nothing have no swap to hold them: they keep the beat even with vsync.
TEST_F(Pacer, RestingFramesKeepTheBeatWithVsync) {
    FramePacer pacer = Make({60, true, true});
    pacer.Restart();
    const double start = clock.now;
    for (int i = 0; i < 60; ++i) {
        clock.Work(0.0001);
        pacer.EndOfPass(false);
    }
    EXPECT_NEAR(clock.now - start, 1.0, 0.002);
    EXPECT_EQ(clock.yields, 0);
}

TEST_F(Pacer, UnpacedFramesNeverWait) {
    FramePacer pacer = Make({60, false, true});
    const double start = clock.now;
    Present(pacer, 60, 0.002, 0.0);
    pacer.EndOfPass(false);
    EXPECT_NEAR(clock.now - start, 60 * 0.002, 1e-9);
    EXPECT_EQ(pacer.Limited(), false);
}

}  // namespace
