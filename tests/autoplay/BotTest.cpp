#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>
#include "TestGame.hpp"
#include "app/ComponentRegistration.hpp"
#include "autoplay/Bot.hpp"
#include "autoplay/StagePlay.hpp"

#include "platform/data/SceneDump.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"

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

autoplay::SearchSettings QuickSearch() {
    autoplay::SearchSettings settings;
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

std::string BotRunDump(Mode mode) {
    engine::RuntimeConfig config = Assets(testing_support::ShippedAssets());
    config.seed = 77;
    config.echoLogToStderr = false;
    engine::HeadlessRuntime runtime(config);
    runtime.prefs().SetInt("Level", 12);
    EXPECT_TRUE(runtime.Start("level"));
    autoplay::PrepareSession(mode, 1);
    autoplay::Bot bot(runtime, mode, QuickSearch());
    EXPECT_EQ(bot.PlayStage().outcome, Outcome::Won);
    return engine::DumpScene(runtime.engine()).dump();
}

// The trials run in forked processes; none of them may leave a trace in the game that goes on.
TEST(Bot, PlaysTheSameRunEveryTime) {
    for (const Mode mode : {Mode::Swipe, Mode::Hold}) {
        EXPECT_EQ(BotRunDump(mode), BotRunDump(mode)) << autoplay::ModeName(mode);
    }
}

}  // namespace
