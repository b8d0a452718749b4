/*
 * Drops blocks in a simulated game and checks the speed, the distance, the moment of destruction
 * and which Movement components stop. Each test builds its objects, steps a few frames so that the
 * components are running, calls Fall and then counts frames. Timing is exact to the frame, so the
 * number of steps before and after the call matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "MotionTestSupport.hpp"
#include "level/Falling.hpp"
#include "level/Movement.hpp"
#include "platform/core/Engine.hpp"

namespace {

using level_testing::AtFps;
using level_testing::StateOf;
using testing_support::TestGame;

struct FallCase {
    int fps;
    // The speed grows before each move, so the sum overshoots: at 60 fps it is 3 + 9.8 * 61 / 120
    // = 7.98, at 30 fps 3 + 9.8 * 31 / 60 = 8.06.
    float dropAfterOneSecond;  // the per-frame sum, not the continuous 7.9
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in its
// output.
void PrintTo(const FallCase& c, std::ostream* out) {
    *out << c.fps << " fps";
}

class FallingTiming : public ::testing::TestWithParam<FallCase> {};

TEST_P(FallingTiming, SpeedsUpFromThreeAndIsDestroyedThreeSecondsAfterTheCall) {
    const FallCase c = GetParam();
    TestGame game(testing_support::ShippedAssets(), AtFps(c.fps));
    engine::GameObject& block = game.engine().CreateObject("Block");
    block.transform().SetPosition({2, 0, 1});
    // A turn about the vertical axis must neither block the fall nor bend it, so x and z stay as
    // they were.
    block.transform().SetEulerAngles({0, -45, 0});
    auto* falling = block.AddComponent<level::Falling>();
    // The handle turns false once the object is destroyed, where a plain reference would dangle.
    const engine::Ref<engine::GameObject> alive(&block);
    game.Step(5);

    falling->Fall();
    game.Step(c.fps);
    // One second of acceleration from the starting speed: 3 + 9.8 = 12.8.
    EXPECT_NEAR(StateOf(*falling)["speed"].get<float>(), 12.8F, 1e-3F);
    const engine::Vector3 dropped = block.transform().Position();
    EXPECT_NEAR(dropped.y, -c.dropAfterOneSecond, 0.01F);
    EXPECT_FLOAT_EQ(dropped.x, 2.0F);
    EXPECT_FLOAT_EQ(dropped.z, 1.0F);

    // Together with the first second this makes 3 * fps - 1 frames, the last one on which the
    // block still exists.
    game.Step(2 * c.fps - 1);
    EXPECT_TRUE(alive);
    game.Step();
    EXPECT_FALSE(alive);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FallingTiming,
                         ::testing::Values(FallCase{60, 7.98F}, FallCase{30, 8.06F}));

// A roll of only 5 degrees is enough to refuse the fall. The 240 frames are four seconds, one more
// than a scheduled destruction would need.
TEST(Falling, TiltedBlockIgnoresTheCall) {
    TestGame game(testing_support::ShippedAssets(), AtFps(60));
    engine::GameObject& block = game.engine().CreateObject("Block");
    block.transform().SetEulerAngles({0, 30, 5});
    auto* falling = block.AddComponent<level::Falling>();
    const engine::Ref<engine::GameObject> alive(&block);
    game.Step();

    falling->Fall();
    EXPECT_FALSE(falling->IsInvoking("Death"));
    game.Step(240);
    EXPECT_TRUE(alive);
    EXPECT_FALSE(StateOf(*falling)["fall"].get<bool>());
    EXPECT_TRUE(engine::SamePoint(block.transform().Position(), {0, 0, 0}));
}

TEST(Falling, SecondCallChangesNeitherTheStartNorTheDestruction) {
    TestGame game(testing_support::ShippedAssets(), AtFps(60));
    engine::GameObject& block = game.engine().CreateObject("Block");
    auto* falling = block.AddComponent<level::Falling>();
    const engine::Ref<engine::GameObject> alive(&block);
    game.Step();

    falling->Fall();
    const float startTime = StateOf(*falling)["startTime"].get<float>();
    game.Step(60);
    falling->Fall();
    EXPECT_EQ(StateOf(*falling)["startTime"].get<float>(), startTime);
    // 60 + 119 = 179 frames after the first call. Had the second call restarted the countdown, the
    // block would survive until frame 240.
    game.Step(119);
    EXPECT_TRUE(alive);
    game.Step();
    EXPECT_FALSE(alive);
}

// Which Movement components a fall freezes: the nearest one at or above the block, and every
// one on the block and below it. The tree is Grand > Parent > {Block > Child > Grandchild,
// Beside}.
struct StopCase {
    // Also becomes the suffix of the test's name, so it has to be unique and made of letters and
    // digits.
    std::string name;
    std::vector<std::string> withMovement;
    std::vector<std::string> stopped;
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

// OwnOnly shows that the upward search ends at the block itself when it has a Movement, leaving
// Parent running. Beside is a sibling and keeps moving in the cases that include it.
class FallingStopsMovement : public ::testing::TestWithParam<StopCase> {};

TEST_P(FallingStopsMovement, FreezesTheNearestAboveAndAllBelow) {
    const StopCase& c = GetParam();
    TestGame game(testing_support::ShippedAssets(), AtFps(60));
    engine::Engine& engine = game.engine();
    std::map<std::string, engine::GameObject*> objects;
    objects["Grand"] = &engine.CreateObject("Grand");
    objects["Parent"] = &engine.CreateObject("Parent", objects["Grand"]);
    objects["Block"] = &engine.CreateObject("Block", objects["Parent"]);
    objects["Beside"] = &engine.CreateObject("Beside", objects["Parent"]);
    objects["Child"] = &engine.CreateObject("Child", objects["Block"]);
    objects["Grandchild"] = &engine.CreateObject("Grandchild", objects["Child"]);
    auto* falling = objects["Block"]->AddComponent<level::Falling>();
    std::map<std::string, level::Movement*> movements;
    for (const std::string& name : c.withMovement) {
        auto* movement = objects[name]->AddComponent<level::Movement>();
        movement->height = 1.0F;
        // Equal ends fix each leg at one second, so all 20 frames stepped here fall inside the
        // first leg and an unfrozen distance keeps changing.
        movement->timeToFall = {1.0F, 1.0F};
        movement->timeToRaise = {1.0F, 1.0F};
        movements[name] = movement;
    }
    game.Step(10);

    falling->Fall();
    // Read right after Fall with no step between, so any later difference comes from frames after
    // the freeze.
    std::map<std::string, float> distanceAtFall;
    for (const auto& [name, movement] : movements) {
        distanceAtFall[name] = StateOf(*movement)["distance"].get<float>();
    }
    game.Step(10);
    for (const auto& [name, movement] : movements) {
        const bool expectStopped =
            std::find(c.stopped.begin(), c.stopped.end(), name) != c.stopped.end();
        // Exact comparison is intended: a frozen distance is not written again and keeps the same
        // value.
        const bool moved = StateOf(*movement)["distance"].get<float>() != distanceAtFall[name];
        EXPECT_EQ(moved, !expectStopped) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FallingStopsMovement,
                         ::testing::Values(StopCase{"OwnOnly", {"Block", "Parent"}, {"Block"}},
                                           StopCase{"Parent", {"Parent", "Beside"}, {"Parent"}},
                                           StopCase{"Grandparent", {"Grand"}, {"Grand"}},
                                           StopCase{"Descendants",
                                                    {"Child", "Grandchild", "Beside"},
                                                    {"Child", "Grandchild"}}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                             return info.param.name;
                         });

}  // namespace
