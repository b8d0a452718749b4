/*
 * Runs the press component in a headless game at 60 frames a second and compares its height over
 * time with hand-worked motion. MakePress builds the object with fixed times, the tests step the
 * game, and they read the transform and the dumped state afterwards. Component fields are set
 * before the first Step, because the component picks its leg and rest lengths when it starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MotionTestSupport.hpp"
#include "level/Movement.hpp"
#include "platform/core/Engine.hpp"

namespace {

using level_testing::AtFps;
using level_testing::StateOf;
using testing_support::TestGame;

// Both ends of each range are equal, so whichever end a draw picks the timing is the same and the
// tests need no seed. The object starts at y = 3 and rests 1 s at the top and 2 s at the bottom.
level::Movement& MakePress(TestGame& game, float height, float legTime) {
    auto* movement = game.engine().CreateObject("Press").AddComponent<level::Movement>();
    movement->transform().SetLocalPosition({0, 3, 0});
    movement->height = height;
    movement->timeToFall = {legTime, legTime};
    movement->timeToRaise = {legTime, legTime};
    movement->timeToWaitUp = {1, 1};
    movement->timeToWaitDown = {2, 2};
    return *movement;
}

TEST(Movement, LegAcceleratesPerFrameAndSnapsToTheEndPoint) {
    TestGame game(testing_support::ShippedAssets(), AtFps(60));
    level::Movement& press = MakePress(game, 1.0F, 0.5F);
    std::vector<float> heights;  // index 0: the start frame
    for (int frame = 0; frame < 300; ++frame) {
        game.Step();
        heights.push_back(press.transform().LocalPosition().y);
        if (frame == 0) {
            // The acceleration is 2·height/legTime², here 2·1/0.5² = 8, which covers one unit from
            // standstill in half a second.
            EXPECT_FLOAT_EQ(StateOf(press)["acceleration"].get<float>(), 8.0F);
        }
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 2.45 s gives 147, even if the float
    // product falls slightly below it.
    const auto at = [&heights](float seconds) {
        return heights[static_cast<std::size_t>(seconds * 60.0F + 0.5F)];
    };
    // After 15 frames the allowances 0, a·dt², …, 14·a·dt² have added up to 105·8/3600.
    EXPECT_NEAR(heights[14], 3.0F - 105.0F * 8.0F / 3600.0F, 1e-4F);
    // Exact equality holds only because the leg snaps to its end point; summed frame steps would
    // leave a small remainder.
    EXPECT_EQ(at(0.6F), 2.0F) << "exactly one unit down";
    EXPECT_EQ(at(2.45F), 2.0F) << "resting at the bottom";
    EXPECT_GT(at(2.75F), 2.0F);
    EXPECT_LT(at(2.75F), 3.0F);
    EXPECT_EQ(at(3.1F), 3.0F) << "exactly back up";
    EXPECT_EQ(at(3.95F), 3.0F) << "resting at the top";
    EXPECT_LT(at(4.1F), 3.0F);
}

TEST(Movement, WithoutAnUpOrDownLegTheObjectStaysAndSaysWhy) {
    struct Case {
        level::Movement::Dir startPos;
        float legTime;
        std::string warning;
    };
    for (const Case& c : {Case{level::Movement::Dir::RIGHT, 0.5F,
                               "Movement on Press: startPos RIGHT makes no motion"},
                          Case{level::Movement::Dir::LEFT, 0.5F,
                               "Movement on Press: startPos LEFT makes no motion"},
                          Case{level::Movement::Dir::UP, 0.0F,
                               "Movement on Press: leg time 0 s, the object stays still"}}) {
        TestGame game(testing_support::ShippedAssets(), AtFps(60));
        level::Movement& press = MakePress(game, 1.0F, c.legTime);
        press.startPos = c.startPos;
        // These 120 frames are 2 s, four times a normal leg of 0.5 s, so a leg that did run would
        // show.
        game.Step(120);
        EXPECT_TRUE(engine::SamePoint(press.transform().LocalPosition(), {0, 3, 0})) << c.warning;
        EXPECT_EQ(StateOf(press)["acceleration"].get<float>(), 0.0F) << c.warning;
        EXPECT_TRUE(game.Logged(c.warning)) << testing::PrintToString(game.LogTexts());
    }
}

TEST(Movement, StoppedInTheMiddleOfALegStaysThereForGood) {
    TestGame game(testing_support::ShippedAssets(), AtFps(60));
    level::Movement& press = MakePress(game, 1.0F, 0.5F);
    // Twenty frames are a third of a second, inside the half-second fall. The 300 frames after the
    // stop outlast a whole 4 s cycle.
    game.Step(20);
    press.StopMovement();
    const float stoppedAt = press.transform().LocalPosition().y;
    game.Step(300);
    EXPECT_EQ(press.transform().LocalPosition().y, stoppedAt);
    EXPECT_GT(stoppedAt, 2.0F);
    EXPECT_LT(stoppedAt, 3.0F);
}

// The leg lengths come from two integer draws in [0, 3), then the rests from two float draws.
TEST(Movement, StartDrawsLegLengthsThenRestsInThatOrder) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        engine::RuntimeConfig config = AtFps(60);
        config.seed = seed;
        TestGame game(testing_support::ShippedAssets(), config);
        auto* press = game.engine().CreateObject("Press").AddComponent<level::Movement>();
        press->height = 1.0F;
        press->timeToFall = {0.4F, 0.6F};
        press->timeToRaise = {0.7F, 0.9F};
        press->timeToWaitUp = {1, 2};
        press->timeToWaitDown = {3, 4};
        game.Step();

        // A second generator with the same seed replays the component's draws. Each expectation
        // below consumes one draw, so their order must match the component's: a leg draw of 0
        // selects x, while 1 or 2 selects y.
        engine::Random fresh(seed);
        const nlohmann::json state = StateOf(*press);
        EXPECT_EQ(state["fallTime"].get<float>(), fresh.Int(0, 3) == 0 ? 0.4F : 0.6F) << seed;
        EXPECT_EQ(state["raiseTime"].get<float>(), fresh.Int(0, 3) == 0 ? 0.7F : 0.9F) << seed;
        EXPECT_EQ(state["waitUpTIme"].get<float>(), fresh.Float(1, 2)) << seed;
        EXPECT_EQ(state["waitDownTIme"].get<float>(), fresh.Float(3, 4)) << seed;
    }
}

}  // namespace
