#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestGame.hpp"
#include "platform/core/Engine.hpp"
#include "player/PlayerMovement.hpp"

namespace {

using engine::Key;
using testing_support::TestGame;

// Frames from the one whose input crosses into a swipe to the first one that ends with the
// runner somewhere else: the swipe is read in Update, after the frame's physics steps, so
// the runner moves in the next frame's steps.
TEST(InputToMotion, TheRunnerMovesInTheFrameAfterTheSwipe) {
    struct Case {
        std::string device;
        std::function<void(TestGame&)> begin;  // the frame before
        std::function<void(TestGame&)> cross;  // the frame the swipe arrives
    };
    const Case cases[] = {
        {"finger", [](TestGame& g) { g.PutTouch(1, 500, 900); },
         [](TestGame& g) { g.PutTouch(1, 555, 900); }},
        {"mouse",
         [](TestGame& g) {
             g.MovePointer(500, 900);
             g.PressPointer();
         },
         [](TestGame& g) { g.MovePointer(445, 900); }},
        {"key", [](TestGame&) {}, [](TestGame& g) { g.PressKey(Key::Right); }},
    };
    for (const Case& c : cases) {
        TestGame game;
        ASSERT_TRUE(game.Start("level"));
        game.Step(3);
        auto* runner = game.engine().FindFirst<player::PlayerMovement>();
        ASSERT_NE(runner, nullptr);
        const engine::Vector3 start = runner->transform().Position();
        c.begin(game);
        game.Step();
        c.cross(game);
        game.Step();
        EXPECT_TRUE(engine::SamePoint(runner->transform().Position(), start)) << c.device;
        EXPECT_GT(runner->speed, 0.0F) << c.device << ": the run has begun";
        game.Step();
        EXPECT_FALSE(engine::SamePoint(runner->transform().Position(), start)) << c.device;
    }
}

}  // namespace
