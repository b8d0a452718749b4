#include <gtest/gtest.h>

#include "TestGame.hpp"
#include "platform/core/Engine.hpp"
#include "player/PlayerMovement.hpp"
#include "presentation/Pan.hpp"

namespace {

using presentation::Pan;
using testing_support::TestGame;

struct Rise {
    float frameDelta;
    float timeToMove;
    int frames;  // frames until the elapsed time reaches timeToMove
};

class PanRise : public ::testing::TestWithParam<Rise> {};

// The smile rises by a step that grows with the elapsed time, so n frames add up to
// (n + 1) / 2 * heightToMove: the same half second rises further at a higher frame rate.
TEST_P(PanRise, AddsUpTheGrowingStepsOfEveryFrame) {
    const Rise rise = GetParam();
    engine::RuntimeConfig config;
    config.fixedDeltaTime = rise.frameDelta;
    TestGame game(testing_support::ShippedAssets(), config);
    ASSERT_TRUE(game.Start("level"));
    // The pan is laid out at the level's start and starts listening a frame later.
    game.Step(3);
    Pan* pan = game.engine().FindFirst<Pan>();
    ASSERT_NE(pan, nullptr);
    pan->timeToMove = rise.timeToMove;
    pan->heightToMove = 0.1F;
    ASSERT_FALSE(pan->animator->Enabled());
    ASSERT_FALSE(pan->shadow->Enabled());
    engine::Transform& smile = pan->smile->transform();
    const float start = smile.Position().y;

    game.engine().FindFirst<player::PlayerMovement>()->finishEvent.Raise();
    EXPECT_TRUE(pan->animator->Enabled());
    EXPECT_TRUE(pan->shadow->Enabled());
    float highest = smile.Position().y;
    for (int frame = 0; frame < rise.frames + 10; ++frame) {
        game.Step();
        EXPECT_GE(smile.Position().y, highest - 1e-6F) << "frame " << frame;
        highest = smile.Position().y;
    }

    const float expected = rise.frames > 0 ? (rise.frames + 1) / 2.0F * 0.1F : 0.0F;
    EXPECT_NEAR(smile.Position().y - start, expected, 1e-4F);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, PanRise,
                         ::testing::Values(Rise{1.0F / 60.0F, 0.5F, 30},
                                           Rise{1.0F / 30.0F, 0.5F, 15},
                                           Rise{1.0F / 60.0F, 0.0F, 0},
                                           Rise{1.0F / 60.0F, -1.0F, 0}));

}  // namespace
