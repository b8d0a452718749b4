/*
 * Checks how the background colour moves on with the level number and how the session carries it
 * from one stage load to the next. Each test patches a colour list and a level range into the
 * level scene, launches the game at one level and then starts stages at others. The outcome is
 * read in two places that must agree: the session's colour index and the main camera's clear
 * colour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ScenePlay.hpp"
#include "TestGame.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "presentation/Background.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace {

using session::ScenesSharedInfo;
using testing_support::PatchedAssets;
using testing_support::TestGame;

using Colours = std::vector<std::vector<float>>;

// The game launched at level `first`, then a stage of level `level` started.
struct Launched {
    // The seed goes into the runtime configuration, which makes a run's random choices repeatable;
    // Config is static because it is called before the game member exists.
    explicit Launched(const std::filesystem::path& assets, std::uint64_t seed = 1)
        : game(assets, Config(seed)) {}

    static engine::RuntimeConfig Config(std::uint64_t seed) {
        engine::RuntimeConfig config;
        config.seed = seed;
        return config;
    }

    // The level has to be stored before Start so that the session begins from it. Fatal assertions
    // need a function returning void, and they leave only this helper, not the calling test.
    void Launch(int first) {
        game.prefs().SetInt("Level", first);
        ASSERT_TRUE(game.Start());
        game.Step();
    }

    // Stores the level before loading the scene that reads it, then steps two frames so the new
    // scene has started before a test looks at it.
    void StartStage(int level) {
        game.prefs().SetInt("Level", level);
        ASSERT_TRUE(game.engine().LoadScene("level"));
        game.Step(2);
    }

    // The main camera is looked up on each call, since a stage load replaces the scene it belongs
    // to.
    engine::Color ClearColour() { return engine::Camera::Main(game.engine())->clearColor; }
    ScenesSharedInfo& Session() { return *ScenesSharedInfo::instance; }

    TestGame game;
};

// With the default range of 2 and 4, a change may come two levels after the last one and must come
// by the fourth.
PatchedAssets WithColours(const Colours& colours, std::vector<int> levels = {2, 4}) {
    return PatchedAssets("level", [&](nlohmann::json& scene) {
        nlohmann::json& background = PatchedAssets::Component(scene, "Main Camera", "Background");
        background["backgroundColors"] = colours;
        background["levelsToChangeColorMinMax"] = levels;
    });
}

// x = 2, y = 4, the colour last changed at level 10: levels 10 and 11 keep it, 12 and 13 change
// it on about half of the stage starts, and 14 changes it for certain.
TEST(Background, ChangesAfterARandomNumberOfLevelsAndAtTheLatestAtTheUpperEnd) {
    const testing_support::PatchedAssets assets =
        WithColours({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
    for (const int level : {10, 11, 12, 13, 14}) {
        int changes = 0;
        constexpr int kRuns = 24;
        // Each seed gets its own game, so the 24 runs are independent draws yet give the same
        // count each time the test runs.
        for (int seed = 1; seed <= kRuns; ++seed) {
            Launched run(assets.Path(), static_cast<std::uint64_t>(seed));
            run.Launch(10);
            run.StartStage(level);
            // The launch leaves the index at 0, so 1 means this stage start moved it on.
            const bool changed = run.Session().LastColorNumber() == 1;
            changes += changed ? 1 : 0;
            // A change must also record its level, because the next distance is counted from
            // there; without a change the launch level 10 stays.
            EXPECT_EQ(run.Session().LastLevelColorChanged(), changed ? level : 10);
            EXPECT_EQ(run.ClearColour(),
                      changed ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1));
        }
        if (level < 12) {
            EXPECT_EQ(changes, 0) << "level " << level;
        } else if (level < 14) {
            // Integer division makes kRuns / 5 equal 4, so between 5 and 19 changes out of 24
            // pass. That is wide enough for chance but rejects a rule that is nearly fixed either
            // way.
            EXPECT_GT(changes, kRuns / 5) << "level " << level;
            EXPECT_LT(changes, kRuns - kRuns / 5) << "level " << level;
        } else {
            EXPECT_EQ(changes, kRuns) << "level " << level;
        }
    }
}

// Stage reloads keep the colour the session chose; only the level count moves it on.
TEST(Background, TheSessionKeepsTheColourAcrossStageLoads) {
    const testing_support::PatchedAssets assets =
        WithColours({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
    Launched run(assets.Path());
    run.Launch(10);
    // Level 14 is four past 10, so the change is certain. The reloads below stay at 14, a distance
    // of 0 from it, and must not change again.
    run.StartStage(14);
    ASSERT_EQ(run.Session().LastColorNumber(), 1);
    for (int stage = 0; stage < 3; ++stage) {
        run.StartStage(14);
        EXPECT_EQ(run.ClearColour(), engine::Color(0, 1, 0, 1));
    }
}

struct Change {
    int colours;
    int from;
    int to;
};

class BackgroundChange : public ::testing::TestWithParam<Change> {};

// A change moves to the next colour and wraps after the last; with one colour it never changes.
TEST_P(BackgroundChange, MovesToTheNextColourAndWraps) {
    const Change change = GetParam();
    Colours colours;
    for (int i = 0; i < change.colours; ++i) {
        // The red part differs per entry, 0.1, 0.2, 0.3 and so on, so the clear colour tells which
        // entry was used.
        colours.push_back({0.1F * static_cast<float>(i + 1), 0.5F, 0.5F, 1.0F});
    }
    const testing_support::PatchedAssets assets = WithColours(colours);
    Launched run(assets.Path());
    run.Launch(10);
    // Set after the launch and before the stage start, so the change at level 14 steps on from
    // this index.
    run.Session().LastColorNumber(change.from);
    run.StartStage(14);
    EXPECT_EQ(run.Session().LastColorNumber(), change.to);
    const std::vector<float>& expected = colours[static_cast<std::size_t>(change.to)];
    EXPECT_EQ(run.ClearColour(), engine::Color(expected[0], expected[1], expected[2], expected[3]));
}

// The cases are a single colour that stays, a plain step, a wrap from the last index 2 to 0, and a
// longer list.
INSTANTIATE_TEST_SUITE_P(Lists, BackgroundChange,
                         ::testing::Values(Change{1, 0, 0}, Change{3, 1, 2}, Change{3, 2, 0},
                                           Change{7, 0, 1}));

// Without colours every scene start says so and the scene's own clear colour stays.
TEST(Background, AnEmptyListLogsAtEveryStartAndKeepsTheScenesColour) {
    const testing_support::PatchedAssets assets = WithColours({});
    Launched run(assets.Path());
    run.Launch(1);
    run.StartStage(1);
    // Four levels past the launch level a change would be due, so this start also covers a due
    // change with nothing to choose from.
    run.StartStage(5);
    const auto errors = run.game.LogTexts(engine::LogLevel::Error);
    // Two stage starts give two lines; the launch adds none.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "No background colors"), 2);
    EXPECT_EQ(run.ClearColour(), engine::Color(0.56F, 0.8F, 0.96F, 1.0F));
}

}  // namespace
