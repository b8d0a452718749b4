#include <gtest/gtest.h>

#include "TestGame.hpp"

namespace {

class Shape : public engine::Component {};
class Ball : public Shape {};
class Tracker {
public:
    virtual ~Tracker() = default;
    int tracked = 7;
};
// A component with a second base, as the level builder has.
class TrackedBall : public Ball, public Tracker {};
class Unrelated : public engine::Component {};

TEST(GameObject, ComponentsAreFoundByTheirOwnTypeAndEveryBase) {
    testing_support::TestGame game;
    engine::GameObject& object = game.engine().CreateObject("Thing");
    auto* tracked = object.AddComponent<TrackedBall>();
    auto* ball = object.AddComponent<Ball>();
    // Asked twice, so the remembered answer is the one checked the second time.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(object.GetComponent<TrackedBall>(), tracked);
        EXPECT_EQ(object.GetComponent<Shape>(), tracked);
        EXPECT_EQ(object.GetComponent<Unrelated>(), nullptr);
        EXPECT_EQ(object.GetComponents<Ball>(), (std::vector<Ball*>{tracked, ball}));
        EXPECT_EQ(object.GetComponent<TrackedBall>()->tracked, 7);
    }
    game.engine().Destroy(tracked);
    EXPECT_EQ(object.GetComponent<Shape>(), ball);
    EXPECT_EQ(game.engine().FindFirst<Ball>(), ball);
}

}  // namespace
