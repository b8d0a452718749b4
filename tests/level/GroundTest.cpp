/*
 * Runs Ground blocks frame by frame and checks the bobbing cycle, the random durations, the
 * sinking after Fall and the trigger. MakeGround configures a block before the first step, because
 * the durations are drawn when the component starts. Most timing is measured from recorded
 * positions, and fixed ranges such as {1, 1} take chance out of it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MotionTestSupport.hpp"
#include "level/Ground.hpp"
#include "platform/core/Engine.hpp"

namespace {

using level_testing::AtFps;
using level_testing::StateOf;
using testing_support::TestGame;

// The engine inside the game owns the returned component, so the reference is good only while the
// game and the block exist.
level::Ground& MakeGround(TestGame& game, bool isMoving, engine::Vector2 timeToMove,
                          engine::Vector2 timeToWait, float height) {
    auto* ground = game.engine().CreateObject("Block").AddComponent<level::Ground>();
    ground->isMoving = isMoving;
    ground->timeToMoveMinMax = timeToMove;
    ground->timeToWaitMinMax = timeToWait;
    ground->height = height;
    return *ground;
}

// Seconds after the start frame at which the height first satisfies the condition, from `from`.
template <class Condition>
float FirstTime(const std::vector<float>& heights, float from, Condition condition) {
    // Index 0 counts as zero seconds and the frame rate is taken to be 60. The start time is
    // inclusive, and -1 means the condition was never met, which fails the callers' checks.
    for (std::size_t frame = 0; frame < heights.size(); ++frame) {
        const float seconds = static_cast<float>(frame) / 60.0F;
        if (seconds >= from && condition(heights[frame])) {
            return seconds;
        }
    }
    return -1.0F;
}

// The block reaches the top after about 0.15 s but stays there until its one second leg is over.
// The cycle is then 1 s up, 1 s down and 2 s of rest, so the next rise starts near 4 s and the 300
// frames cover it.
TEST(Ground, BobsUpAndStraightBackDownThenRestsAtTheBottom) {
    TestGame game(testing_support::ShippedAssets(), AtFps(60));
    level::Ground& ground = MakeGround(game, true, {1, 1}, {2, 2}, 0.5F);
    std::vector<float> heights;  // index 0: the start frame
    for (int frame = 0; frame < 300; ++frame) {
        game.Step();
        heights.push_back(ground.transform().Position().y);
    }
    // Exact equality works because the block lands precisely on its end heights instead of
    // approaching them.
    const auto atTop = [](float y) { return y == 0.5F; };
    const auto belowTop = [](float y) { return y < 0.5F; };
    const auto atBottom = [](float y) { return y == 0.0F; };
    const auto aboveBottom = [](float y) { return y > 0.0F; };

    const float top = FirstTime(heights, 0.0F, atTop);
    EXPECT_NEAR(top, 0.15F, 0.03F);
    const float leftTop = FirstTime(heights, top, belowTop);
    EXPECT_NEAR(leftTop, 1.0F, 0.04F) << "no rest at the top";
    const float bottom = FirstTime(heights, leftTop, atBottom);
    EXPECT_NEAR(bottom - leftTop, top, 0.03F) << "the way down mirrors the way up";
    const float leftBottom = FirstTime(heights, bottom, aboveBottom);
    // Legs and the rest each end on a frame, so a few frames of drift add up by then.
    EXPECT_NEAR(leftBottom, 4.0F, 0.07F) << "a 1 s leg, then 2 s of rest";
    EXPECT_NEAR(FirstTime(heights, leftBottom, atTop) - leftBottom, top, 0.03F);
}

TEST(Ground, DrawsTheLegThenTheRestOnlyWhenMoving) {
    for (const bool isMoving : {false, true}) {
        TestGame game(testing_support::ShippedAssets(), AtFps(60));
        level::Ground& ground = MakeGround(game, isMoving, {0.5F, 1.5F}, {2, 3}, 0.5F);
        game.Step();
        // A second generator with the same seed replays the draws in order, leg first and rest
        // second. The closing comparison of the next raw number shows that nothing else was drawn,
        // and that a still block draws nothing at all.
        engine::Random fresh(game.engine().random().SeedValue());
        if (isMoving) {
            EXPECT_EQ(StateOf(ground)["timeToMove"].get<float>(), fresh.Float(0.5F, 1.5F));
            EXPECT_EQ(StateOf(ground)["timeToWait"].get<float>(), fresh.Float(2, 3));
        }
        EXPECT_EQ(game.engine().random().NextU32(), fresh.NextU32()) << "isMoving " << isMoving;
    }
}

// The moving case has a leg of zero length. 200 frames are over three seconds, so the one second
// rest has passed as well.
TEST(Ground, StillBlockAndZeroLegNeverMove) {
    for (const bool isMoving : {false, true}) {
        TestGame game(testing_support::ShippedAssets(), AtFps(60));
        level::Ground& ground = MakeGround(game, isMoving, {0, 0}, {1, 1}, 0.5F);
        ground.transform().SetPosition({1, 2, 3});
        game.Step(200);
        EXPECT_TRUE(engine::SamePoint(ground.transform().Position(), {1, 2, 3})) << isMoving;
    }
}

struct SinkCase {
    int fps;
    engine::Vector3 eulerAngles;
    // Depends on the frame rate: the same drop takes 2.9 s at 60 fps but 4.1 s at 30 fps, so each
    // case carries its own figure.
    float secondsToTarget;
};

void PrintTo(const SinkCase& c, std::ostream* out) {
    *out << c.fps << " fps, euler " << c.eulerAngles.x << " " << c.eulerAngles.y << " "
         << c.eulerAngles.z;
}

class GroundSink : public ::testing::TestWithParam<SinkCase> {};

TEST_P(GroundSink, StopsTheBobSinksFiftyAlongItsOwnDownAxisAndIsDestroyedAfterFiveSeconds) {
    const SinkCase c = GetParam();
    TestGame game(testing_support::ShippedAssets(), AtFps(c.fps));
    level::Ground& ground = MakeGround(game, true, {1, 1}, {2, 2}, 0.5F);
    ground.transform().SetEulerAngles(c.eulerAngles);
    const engine::Ref<engine::GameObject> alive(&ground.gameObject());
    game.Step(c.fps / 5);  // in the middle of the rise

    const engine::Vector3 from = ground.transform().Position();
    // Down is taken from the block's own rotation, so the case rolled by 90 degrees sinks
    // sideways.
    const engine::Vector3 target = from - ground.transform().Up() * 50.0F;
    ground.Fall();
    float previousDistance = 50.0F;
    int framesToTarget = -1;
    const int lifeFrames = 5 * c.fps;
    for (int frame = 1; frame < lifeFrames; ++frame) {
        game.Step();
        // Has to come before the position is read, since the reference to the component dangles
        // once the block is destroyed.
        ASSERT_TRUE(alive) << "frame " << frame;
        const engine::Vector3 at = ground.transform().Position();
        const float distance = glm::length(target - at);
        // The remaining distance may never grow, which would happen if the bob still pulled the
        // block back up.
        ASSERT_LE(distance, previousDistance + 1e-4F) << "frame " << frame;
        // The length of the cross product is the sideways error times 50, so the bound allows
        // about 0.0002 units.
        ASSERT_LT(glm::length(glm::cross(at - from, target - from)), 1e-2F) << "off the line";
        previousDistance = distance;
        if (framesToTarget < 0 && engine::SamePoint(at, target)) {
            framesToTarget = frame;
        }
    }
    EXPECT_NEAR(static_cast<float>(framesToTarget) / static_cast<float>(c.fps), c.secondsToTarget,
                0.05F);
    // The loop ended one frame short of five seconds, so these two steps pass the deadline with
    // one frame to spare.
    game.Step(2);
    EXPECT_FALSE(alive);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, GroundSink,
                         ::testing::Values(SinkCase{60, {0, 45, 0}, 2.9F},
                                           SinkCase{30, {0, 45, 0}, 4.1F},
                                           SinkCase{60, {0, 0, 90}, 2.9F}));

// Without a trigger the call must return normally and leave a message naming the component and its
// object.
TEST(Ground, SetTriggerActiveActivatesTheTriggerOrSaysWhyNot) {
    TestGame game(testing_support::ShippedAssets(), AtFps(60));
    level::Ground& ground = MakeGround(game, false, {1, 1}, {1, 1}, 0.5F);
    engine::GameObject& trigger = game.engine().CreateObject("Break", &ground.gameObject());
    trigger.SetActive(false);
    ground.trigger = &trigger;
    ground.SetTriggerActive();
    EXPECT_TRUE(trigger.ActiveSelf());

    ground.trigger = nullptr;
    ground.SetTriggerActive();
    EXPECT_TRUE(game.Logged("Ground on Block: no trigger to activate"));
}

}  // namespace
