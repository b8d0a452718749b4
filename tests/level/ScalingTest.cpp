/*
 * Follows the scale of a pulsing object through growth, rest, shrinking and rest, and checks the
 * case where both ends are equal. MakeRing fixes the timing, and the tests then step the game and
 * read the local scale after each frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MotionTestSupport.hpp"
#include "level/Scaling.hpp"
#include "platform/core/Engine.hpp"

namespace {

using level_testing::AtFps;
using level_testing::StateOf;
using testing_support::TestGame;

level::Scaling& MakeRing(TestGame& game, engine::Vector3 minScale, engine::Vector3 maxScale) {
    auto* scaling = game.engine().CreateObject("Ring").AddComponent<level::Scaling>();
    scaling->minScale = minScale;
    scaling->maxScale = maxScale;
    scaling->timeToScale = 1.0F;
    // The first value is the rest at minScale and the second the rest at maxScale.
    scaling->timeToWaitStartEnd = {0.5F, 1.0F};
    return *scaling;
}

// Grow for 1 s, rest 1 s, shrink for 1 s, rest 0.5 s, grow again. Each leg and rest ends on a
// frame, so later phases drift by a frame or two: the tolerances allow for that.
TEST(Scaling, GrowsRestsShrinksAndRests) {
    TestGame game(testing_support::ShippedAssets(), AtFps(60));
    level::Scaling& ring = MakeRing(game, {1, 1, 1}, {2, 2, 2});
    // A scale far from both ends shows that the start frame overwrites it with minScale: the
    // sample at 0 s expects exactly 1.
    ring.transform().SetLocalScale({7, 7, 7});
    std::vector<engine::Vector3> scales;  // index 0: the start frame
    for (int frame = 0; frame < 5 * 60; ++frame) {
        game.Step();
        scales.push_back(ring.transform().LocalScale());
    }
    struct Sample {
        float seconds;
        float scale;
        float tolerance;
    };
    // The legs move 1/60 a frame, so 0.06 allows between three and four late frames. Rests have
    // zero tolerance because each leg must land exactly on its end. The second growth starts near
    // 3.5 s, which puts 1.5 at 4.0 s.
    for (const Sample& s : {Sample{0.0F, 1, 0}, Sample{0.5F, 1.5F, 1e-4F}, Sample{1.1F, 2, 0},
                            Sample{1.95F, 2, 0}, Sample{2.5F, 1.5F, 0.06F}, Sample{3.1F, 1, 0},
                            Sample{3.4F, 1, 0}, Sample{4.0F, 1.5F, 0.06F}}) {
        const engine::Vector3 at = scales[static_cast<std::size_t>(s.seconds * 60.0F + 0.5F)];
        EXPECT_NEAR(at.x, s.scale, s.tolerance) << "at " << s.seconds << " s";
        EXPECT_EQ(at.x, at.y);
        EXPECT_EQ(at.x, at.z);
    }
}

TEST(Scaling, EqualEndsKeepTheScaleAndRestAtTheMinimumLength) {
    TestGame game(testing_support::ShippedAssets(), AtFps(60));
    level::Scaling& ring = MakeRing(game, {1.5F, 1.5F, 1.5F}, {1.5F, 1.5F, 1.5F});
    for (int frame = 0; frame < 200; ++frame) {
        game.Step();
        ASSERT_TRUE(engine::SamePoint(ring.transform().LocalScale(), {1.5F, 1.5F, 1.5F}));
    }
    // The rest in force is the shorter one, 0.5 s, and not the 1 s of the other end.
    EXPECT_EQ(StateOf(ring)["timeToWait"].get<float>(), 0.5F);
}

}  // namespace
