#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>
#include "TestGame.hpp"
#include "app/ComponentRegistration.hpp"
#include "autoplay/Bot.hpp"
#include "autoplay/StagePlay.hpp"

#include "platform/data/SceneDump.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputRecording.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "platform/runtime/InputTape.hpp"

namespace autoplay {

void PrintTo(const StageJob& job, std::ostream* out) {
    *out << "level " << job.level << " stage " << job.stage << " " << ModeName(job.mode);
}

}  // namespace autoplay

namespace {

using autoplay::Mode;
using autoplay::Outcome;
using autoplay::StageJob;

engine::RuntimeConfig Assets(const std::filesystem::path& folder) {
    RegisterGameComponents();
    engine::RuntimeConfig config;
    config.assetsDir = folder;
    return config;
}

// Coarser timings than a sweep's: these tests ask whether the bot gets through, not how wide
// the windows are, and they run under the sanitizers too.
autoplay::SearchSettings QuickSearch() {
    autoplay::SearchSettings settings;
    settings.waitStep = 6;
    settings.maxWaitFrames = 120;
    settings.parallelTrials = 4;
    return settings;
}

class BotSample : public ::testing::TestWithParam<StageJob> {};

// Stages from the first level to the hardest obstacle mixes, in both modes: the bot gets the
// runner into the pan without a death, through the keys a player presses.
TEST_P(BotSample, GetsThroughTheStageAlive) {
    const autoplay::StageResult result =
        autoplay::PlayJob(Assets(testing_support::ShippedAssets()), GetParam(), QuickSearch());
    EXPECT_EQ(autoplay::OutcomeName(result.outcome), "won");
    EXPECT_EQ(result.deaths, 0);
    EXPECT_GT(result.frames, 0);
    EXPECT_FALSE(result.windows.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Stages, BotSample,
    ::testing::Values(StageJob{1, 1, Mode::Swipe}, StageJob{1, 1, Mode::Hold},
                      StageJob{5, 2, Mode::Swipe}, StageJob{5, 2, Mode::Hold},
                      StageJob{12, 3, Mode::Swipe}, StageJob{12, 3, Mode::Hold},
                      StageJob{40, 1, Mode::Swipe}, StageJob{40, 1, Mode::Hold},
                      StageJob{100, 2, Mode::Swipe}, StageJob{100, 2, Mode::Hold}),
    [](const ::testing::TestParamInfo<StageJob>& info) {
        return "level" + std::to_string(info.param.level) + "stage" +
               std::to_string(info.param.stage) + std::string(autoplay::ModeName(info.param.mode));
    });

// Mapping a segment tries its timings on past the search, and from sooner rests, and changes
// nothing the bot does: the same windows, the same moves, and the maps agree with every window
// the search found and with each other. The map from sooner rests is drawn in a fresh game with
// the runner placed where the bot's came to rest, so agreeing past the bot's rest shows that
// placing it meets what coming there does.
class BotMaps : public ::testing::TestWithParam<StageJob> {};

// The bot lets go where a player aims, round the turn, and a press of the release map at the
// bot's own press lets go as late as the bot's window says.
void ExpectReleasesAsTheBotMetThem(const autoplay::StageResult& result) {
    int compared = 0;
    for (const autoplay::SegmentWindow& window : result.windows) {
        if (!window.releaseMs) {
            continue;
        }
        const autoplay::SegmentWindow::Release& release = *window.releaseMs;
        EXPECT_GE(release.chosenMs, release.roundFromMs.value_or(release.fromMs));
        EXPECT_LE(release.chosenMs, release.toMs);
        EXPECT_FALSE(window.releaseMap.empty()) << "segment " << window.segment;
        for (const autoplay::SegmentWindow::LateRelease& late : window.releaseMap) {
            if (late.atMs == window.chosenMs) {
                EXPECT_EQ(late.toMs, release.toMs) << "segment " << window.segment;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 3);
}

TEST_P(BotMaps, PastItsSearchAndFromSoonerRestsAndPlaysAsItDidWithoutTheMaps) {
    autoplay::SearchSettings searching = QuickSearch();
    searching.releaseReachFrames = autoplay::kSweepReleaseReach;
    autoplay::SearchSettings mapping = searching;
    mapping.passMapFrames = 2 * mapping.maxWaitFrames;
    const engine::RuntimeConfig config = Assets(testing_support::ShippedAssets());
    const autoplay::StageResult plain = autoplay::PlayJob(config, GetParam(), searching);
    const autoplay::StageResult mapped = autoplay::PlayJob(config, GetParam(), mapping);
    EXPECT_EQ(autoplay::OutcomeName(mapped.outcome), "won");
    EXPECT_EQ(mapped.frames, plain.frames);
    ASSERT_EQ(mapped.windows.size(), plain.windows.size());
    for (std::size_t i = 0; i < mapped.windows.size(); ++i) {
        const autoplay::SegmentWindow& window = mapped.windows[i];
        EXPECT_EQ(window.chosenMs, plain.windows[i].chosenMs) << "segment " << window.segment;
        EXPECT_FALSE(plain.windows[i].passMap);
        if (!window.searched) {
            EXPECT_FALSE(window.passMap);
            continue;
        }
        ASSERT_TRUE(window.passMap) << "segment " << window.segment;
        const int step = window.passMap->stepMs;
        EXPECT_EQ(window.passMap->through.size(), 21U);
        // Every segment after the first is met from a sooner rest, and that runner meets the
        // same obstacles once the bot's rest comes.
        const std::string& sooner = window.passMap->sooner;
        const auto overlap = static_cast<std::size_t>(-window.passMap->soonerMs / step);
        if (window.segment > 0) {
            ASSERT_GT(sooner.size(), overlap) << "segment " << window.segment;
            EXPECT_LE(-window.passMap->soonerMs, 10'000);
            EXPECT_EQ(sooner.substr(overlap),
                      window.passMap->through.substr(0, sooner.size() - overlap))
                << "segment " << window.segment;
        }
        for (int ms = (window.fromMs + step - 1) / step * step; ms <= window.toMs && ms / step < 21;
             ms += step) {
            EXPECT_EQ(window.passMap->through[static_cast<std::size_t>(ms / step)], '1')
                << "segment " << window.segment << " at " << ms << " ms";
        }
    }
    if (GetParam().mode == Mode::Hold) {
        ExpectReleasesAsTheBotMetThem(mapped);
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, BotMaps,
                         ::testing::Values(StageJob{12, 3, Mode::Swipe},
                                           StageJob{76, 2, Mode::Hold}),
                         [](const ::testing::TestParamInfo<StageJob>& info) {
                             return std::string(autoplay::ModeName(info.param.mode));
                         });

// A wall across the road that never opens: every obstacle of the level is one. The bot says the
// stage has no way through instead of pretending to win it.
TEST(Bot, ReportsAStageWithAWallThatNeverOpensAsNoWayThrough) {
    testing_support::TempFolder assets;
    std::filesystem::copy(testing_support::ShippedAssets(), assets.Path(),
                          std::filesystem::copy_options::recursive);
    const std::string wall = R"({"name": "Wall", "components": [
        {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Falling", "isObstacle": true},
        {"type": "Ground", "trigger": "Wall/Break", "isMoving": false}],
      "children": [
        {"name": "Break", "tag": "Break", "position": [0, 0.6, 0],
         "components": [{"type": "BoxCollider", "size": [0.9, 0.3, 0.9], "isTrigger": true}]},
        {"name": "Stone", "tag": "Ground", "position": [0, 1.1, 0],
         "components": [{"type": "BoxCollider", "size": [1, 1.2, 1]}]}]})";
    for (const char* kind :
         {"moving_block", "spikes", "knives", "ring", "press", "falling_block", "ring_scaling"}) {
        assets.Write(std::string("templates/") + kind + ".json", wall);
    }
    autoplay::SearchSettings settings = QuickSearch();
    settings.longestWaitFrames = settings.maxWaitFrames;
    const autoplay::StageResult result =
        autoplay::PlayJob(Assets(assets.Path()), StageJob{12, 1, Mode::Swipe}, settings);
    EXPECT_EQ(autoplay::OutcomeName(result.outcome), "no way through");
    EXPECT_EQ(result.deaths, 0) << "the bot found the wall in a trial, not by dying";
}

// A headless game on level 5, stage 1, started the way a bot run starts.
class BotRun {
public:
    explicit BotRun(Mode mode) : runtime_(Config()) {
        runtime_.prefs().SetInt("Level", 5);
        mode_ = mode;
    }
    bool Start() {
        if (!runtime_.Start("level")) {
            return false;
        }
        autoplay::PrepareSession(mode_, 1);
        return true;
    }
    engine::HeadlessRuntime& runtime() { return runtime_; }
    std::string Dump() { return engine::DumpScene(runtime_.engine()).dump(); }

private:
    static engine::RuntimeConfig Config() {
        engine::RuntimeConfig config = Assets(testing_support::ShippedAssets());
        config.seed = 77;
        config.echoLogToStderr = false;
        return config;
    }
    engine::HeadlessRuntime runtime_;
    Mode mode_;
};

// The trials run in forked processes; none of them may leave a trace in the game that goes on,
// so the bot's run is the same every time, and its recording replays to the very same scene.
TEST(Bot, PlaysTheSameRunEveryTimeAndItsRecordingReplaysIt) {
    for (const Mode mode : {Mode::Swipe, Mode::Hold}) {
        std::string dumps[2];
        // A file, as --record writes one: the trials' processes share its descriptor.
        const testing_support::TempFolder folder;
        const std::filesystem::path file = folder.Path() / "run.jsonl";
        for (std::string& dump : dumps) {
            BotRun run(mode);
            std::ofstream recording(file, std::ios::binary | std::ios::trunc);
            run.runtime().core().tape().RecordTo(recording);
            ASSERT_TRUE(run.Start());
            autoplay::Bot bot(run.runtime(), mode, QuickSearch());
            EXPECT_EQ(bot.PlayStage().outcome, Outcome::Won);
            run.runtime().core().tape().EndRecording();
            dump = run.Dump();
        }
        EXPECT_EQ(dumps[0], dumps[1]) << autoplay::ModeName(mode);

        BotRun replay(mode);
        auto frames = engine::LoadRecording(file);
        ASSERT_TRUE(std::holds_alternative<std::vector<engine::RecordedFrame>>(frames));
        replay.runtime().core().tape().Replay(
            std::get<std::vector<engine::RecordedFrame>>(std::move(frames)),
            *replay.runtime().engine().System<engine::Input>());
        ASSERT_TRUE(replay.Start());
        replay.runtime().Run(1'000'000);
        EXPECT_EQ(replay.Dump(), dumps[1]) << autoplay::ModeName(mode);
    }
}

// A hand that goes when the bot would and lets go as late as the bot calls good.
class LatestGoodRelease : public autoplay::Hand {
public:
    explicit LatestGoodRelease(float frameMs) : frameMs_(frameMs) {}
    int PressFrame(const autoplay::SegmentWindow& window) override {
        return Frames(window.chosenMs);
    }
    int ReleaseShift(const std::optional<autoplay::SegmentWindow::Release>& window) override {
        return window ? Frames(window->toMs) : 0;
    }

protected:
    int Frames(int ms) const { return static_cast<int>(std::lround(ms / frameMs_)); }

private:
    float frameMs_;
};

// Level 25 stage 1 in hold mode, the hand making the moves from windows found as the sweep finds
// them.
autoplay::StageResult PlayHoldStage(autoplay::Hand& hand) {
    autoplay::SearchSettings settings;
    settings.parallelTrials = 4;
    settings.releaseReachFrames = autoplay::kSweepReleaseReach;
    const std::unique_ptr<engine::HeadlessRuntime> runtime =
        autoplay::StartJob(Assets(testing_support::ShippedAssets()), StageJob{25, 1, Mode::Hold});
    if (runtime == nullptr) {
        return {};
    }
    autoplay::Bot bot(*runtime, Mode::Hold, settings);
    bot.UseHand(&hand);
    return bot.PlayStage();
}

// Every release the bot calls good brings the runner to rest where it can go on. On this stage
// a late release can bring the runner to rest alive in an obstacle's way; letting go as late as
// each window allows still wins it.
TEST(Bot, EveryGoodReleaseLeavesAWayOn) {
    LatestGoodRelease hand(1000.0F / 60.0F);
    EXPECT_EQ(autoplay::OutcomeName(PlayHoldStage(hand).outcome), "won");
}

// Letting go as soon as the bot says the runner still gets round the turn: alive, and every
// segment done in one move, none of them stopping short.
TEST(Bot, TheSoonestReleaseRoundTheTurnGetsRound) {
    class SoonestRoundRelease : public LatestGoodRelease {
    public:
        using LatestGoodRelease::LatestGoodRelease;
        int ReleaseShift(const std::optional<autoplay::SegmentWindow::Release>& window) override {
            return window && window->roundFromMs ? Frames(*window->roundFromMs) : 0;
        }
    };
    SoonestRoundRelease hand(1000.0F / 60.0F);
    const autoplay::StageResult result = PlayHoldStage(hand);
    EXPECT_EQ(autoplay::OutcomeName(result.outcome), "won");
    for (std::size_t i = 1; i < result.windows.size(); ++i) {
        EXPECT_GT(result.windows[i].segment, result.windows[i - 1].segment);
    }
}

// The sweep's other timelines of a hold stage are all won, and at the first segment, met from the
// same moment as the bot's own, each lets go its bias of steps from the bot's release, within the
// good releases that take the runner round the turn.
TEST(Bot, OtherTimelinesLetGoSoonerAndLaterThanTheBot) {
    autoplay::SearchSettings settings;
    settings.parallelTrials = 4;
    settings.releaseReachFrames = autoplay::kSweepReleaseReach;
    settings.otherTimelines = true;
    const autoplay::StageResult result = autoplay::PlayJob(Assets(testing_support::ShippedAssets()),
                                                           StageJob{25, 1, Mode::Hold}, settings);
    ASSERT_EQ(autoplay::OutcomeName(result.outcome), "won");
    ASSERT_EQ(result.otherTimelines.size(), autoplay::kOtherTimelineBiases.size());
    const std::optional<autoplay::SegmentWindow::Release>& own = result.windows.front().releaseMs;
    ASSERT_TRUE(own);
    const int stepMs = 50;
    for (std::size_t i = 0; i < result.otherTimelines.size(); ++i) {
        const int bias = autoplay::kOtherTimelineBiases[i];
        ASSERT_FALSE(result.otherTimelines[i].empty());
        const std::optional<autoplay::SegmentWindow::Release>& other =
            result.otherTimelines[i].front().releaseMs;
        ASSERT_TRUE(other) << "bias " << bias;
        EXPECT_EQ(other->toMs, own->toMs) << "bias " << bias;
        EXPECT_EQ(other->chosenMs, std::clamp(own->chosenMs + bias * stepMs,
                                              own->roundFromMs.value_or(own->fromMs), own->toMs))
            << "bias " << bias;
    }
}

}  // namespace
