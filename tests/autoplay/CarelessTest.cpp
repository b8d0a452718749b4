#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TestGame.hpp"
#include "app/ComponentRegistration.hpp"
#include "autoplay/Careless.hpp"

namespace {

using autoplay::CarelessRun;
using autoplay::CarelessSetupFor;

// Seeds 41 to 64 reach every screen of the menu and the level, the continue offer and the skip
// button among them (they need a death past half of the road and three deaths); seed 28 opens
// the editor.
constexpr std::uint64_t kFirstSeed = 41;
constexpr std::uint64_t kSessions = 24;
constexpr std::uint64_t kEditorSeed = 28;
constexpr std::int64_t kFrames = 3600;

std::vector<engine::RecordedFrame> Frames(const std::string& text) {
    auto read = engine::ReadRecording(text);
    if (const auto* fault = std::get_if<engine::RecordingFault>(&read)) {
        ADD_FAILURE() << "line " << fault->line << ": " << fault->what;
        return {};
    }
    return std::get<std::vector<engine::RecordedFrame>>(read);
}

// Seeded sessions of random taps, double taps, swipes, holds and keys over every screen; any
// rule broken names the seed and the frame, and `careless --seed S --frames 3600` plays it again.
TEST(CarelessPlayer, BreaksNoRuleInSeededSessions) {
    RegisterGameComponents();
    std::map<std::string, std::int64_t> screens;
    std::vector<std::uint64_t> seeds{kEditorSeed};
    for (std::uint64_t seed = kFirstSeed; seed < kFirstSeed + kSessions; ++seed) {
        seeds.push_back(seed);
    }
    for (const std::uint64_t seed : seeds) {
        std::ostringstream recording;
        const CarelessRun run = autoplay::PlayCareless(
            CarelessSetupFor(seed), testing_support::ShippedAssets(), kFrames, recording);
        EXPECT_EQ(run.fault, "") << autoplay::Describe(CarelessSetupFor(seed))
                                 << "; replay: careless --seed " << seed << " --frames " << kFrames;
        for (const auto& [screen, frames] : run.screenFrames) {
            screens[screen] += frames;
        }
    }
    for (const char* screen :
         {"menu", "options", "level", "lose", "continue", "skip", "win", "ad", "editor"}) {
        EXPECT_GT(screens[screen], 0) << "no session reached the " << screen << " screen";
    }
}

// What a careless session recorded replays to the same run: the recording is the case.
TEST(CarelessPlayer, ARecordedSessionReplaysFrameForFrame) {
    RegisterGameComponents();
    const auto setup = CarelessSetupFor(3);
    std::ostringstream recording;
    const CarelessRun played =
        autoplay::PlayCareless(setup, testing_support::ShippedAssets(), 900, recording);
    const CarelessRun replayed =
        autoplay::ReplayCareless(setup, testing_support::ShippedAssets(), Frames(recording.str()));
    EXPECT_EQ(replayed.frames, played.frames);
    EXPECT_EQ(replayed.fault, played.fault);
    EXPECT_EQ(replayed.screenFrames, played.screenFrames);
}

struct Fixture {
    const char* file;
    std::uint64_t seed;
};

void PrintTo(const Fixture& fixture, std::ostream* out) {
    *out << fixture.file;
}

class CarelessFixture : public ::testing::TestWithParam<Fixture> {
protected:
    void SetUp() override { RegisterGameComponents(); }
};

// Recordings of the careless sessions that once broke a rule, replayed to their end.
TEST_P(CarelessFixture, ReplaysWithEveryRuleHeld) {
    auto read = engine::LoadRecording(std::string(CARELESS_FIXTURES) + "/" + GetParam().file);
    const auto* refused = std::get_if<std::string>(&read);
    ASSERT_EQ(refused, nullptr) << *refused;
    const CarelessRun run = autoplay::ReplayCareless(
        CarelessSetupFor(GetParam().seed), testing_support::ShippedAssets(),
        std::move(std::get<std::vector<engine::RecordedFrame>>(read)));
    EXPECT_GT(run.frames, 0);
    EXPECT_EQ(run.fault, "");
}

INSTANTIATE_TEST_SUITE_P(Found, CarelessFixture,
                         ::testing::Values(Fixture{"death-as-the-restart-loads.jsonl", 1225},
                                           Fixture{"menu-pressed-as-the-stage-loads.jsonl", 5021}));

}  // namespace
