/*
 * Loads the shipped level scene for a range of levels and stages, lets it run, and compares the
 * objects in the scene with the plan the builder holds. The level is stored before Start and the
 * stage after it, before the frames are stepped. The counts of pans and obstacles then have to
 * agree with the plan, and the log must hold no warning or error.
 */
#include <gtest/gtest.h>

#include "TestGame.hpp"
#include "level/LevelBuilder.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace {

using level::LevelBuilder;
using session::ScenesSharedInfo;
using testing_support::TestGame;

struct Stage {
    int level;
    int stage;
};

void PrintTo(const Stage& s, std::ostream* out) {
    *out << "level " << s.level << ", stage " << s.stage;
}

class ShippedLevel : public ::testing::TestWithParam<Stage> {};

// The shipped level scene as a player meets it, at easy and hard levels: the road is laid with
// the shipped templates and runs for a few seconds with every obstacle moving, without a fault.
TEST_P(ShippedLevel, LaysOutAndRunsCleanly) {
    const Stage stage = GetParam();
    engine::RuntimeConfig config;
    // Each case gets its own repeatable seed, for example 12·10 + 3 = 123 for level 12, stage 3.
    config.seed = static_cast<std::uint64_t>(stage.level * 10 + stage.stage);
    TestGame game(testing_support::ShippedAssets(), config);
    game.prefs().SetInt("Level", stage.level);
    ASSERT_TRUE(game.Start("level")) << testing::PrintToString(game.LogTexts());
    // The instance is dereferenced directly, so it must exist once Start has returned. The stage
    // goes into both the shared info and the preferences to keep the two in agreement.
    ScenesSharedInfo::instance->stageNumber = stage.stage;
    game.prefs().SetInt("Stage", stage.stage);
    game.Step(300);

    const LevelBuilder* builder = game.engine().FindFirst<LevelBuilder>();
    ASSERT_NE(builder, nullptr);
    // The list of positions holds one entry more than the list of turns.
    EXPECT_EQ(builder->turnPositions.size(), builder->turns->size() + 1);
    int pans = 0;
    int obstacles = 0;
    for (engine::GameObject* object : game.engine().AllObjects()) {
        pans += object->TemplateName() == "templates/pan.json" ? 1 : 0;
        // Whatever comes from a template other than pan or ground counts as an obstacle, so a new
        // kind of scenery template would have to be excluded here.
        const bool isObstacle = !object->TemplateName().empty() &&
                                object->TemplateName() != "templates/pan.json" &&
                                object->TemplateName() != "templates/ground.json";
        obstacles += isObstacle ? 1 : 0;
    }
    EXPECT_EQ(pans, 1);
    std::size_t laidObstacles = 0;
    for (int slot : *builder->obstacles) {
        // Planned slots count only before the last turn and off the turns themselves. With turns
        // {4, 9} and obstacles {2, 4, 7, 11}, slots 2 and 7 count, giving 2. The empty test comes
        // first because back() needs an element.
        const bool beforeLastTurn = !builder->turns->empty() && slot < builder->turns->back();
        const bool onTurn = std::find(builder->turns->begin(), builder->turns->end(), slot) !=
                            builder->turns->end();
        laidObstacles += beforeLastTurn && !onTurn ? 1 : 0;
    }
    EXPECT_EQ(static_cast<std::size_t>(obstacles), laidObstacles);
    EXPECT_TRUE(game.LogTexts(engine::LogLevel::Error).empty())
        << testing::PrintToString(game.LogTexts(engine::LogLevel::Error));
    EXPECT_TRUE(game.LogTexts(engine::LogLevel::Warning).empty())
        << testing::PrintToString(game.LogTexts(engine::LogLevel::Warning));
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel,
                         ::testing::Values(Stage{1, 1}, Stage{1, 2}, Stage{1, 3}, Stage{2, 1},
                                           Stage{6, 2}, Stage{12, 3}, Stage{30, 1}, Stage{100, 2},
                                           Stage{200, 3}),
                         [](const ::testing::TestParamInfo<Stage>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // text from PrintTo, with its spaces and comma, can't serve here.
                             return "level" + std::to_string(info.param.level) + "stage" +
                                    std::to_string(info.param.stage);
                         });

}  // namespace
