/*
 * Checks which pointer events a collider gets as the pointer moves, presses and releases over it.
 * A test aims with PointAt, steps the game and compares the journal, emptied by Take, with the
 * exact events and their frame numbers. Frames count on through a test, so an extra Step shifts
 * the numbers expected later.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.hpp"
#include "platform/render/Camera.hpp"

namespace {

using engine::GameObject;
using Journal = std::vector<std::string>;

// Two tiles side by side under a camera looking along +z; the screen centre is over "Left".
class Pointer : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& eye = scene.Object("Main Camera", {0, 0, -10});
        eye.SetTag("MainCamera");
        camera = eye.AddComponent<engine::Camera>();
        for (const auto& [name, x] : {std::pair{"Left", 0.0F}, std::pair{"Right", 2.0F}}) {
            GameObject& tile = scene.Object(name, {x, 0, 0});
            scene.Box(tile, {1, 1, 1}, false);
            scene.Log(tile);
        }
    }
    // Aims by world x instead of by pixel, so the tests do not depend on the camera's scale. Left
    // covers x from -0.5 to 0.5 and Right from 1.5 to 2.5.
    void PointAt(float x) {
        const engine::Vector3 screen = camera->WorldToScreenPoint({x, 0, 0});
        scene.game.MovePointer(screen.x, screen.y);
    }

    PhysicsScene scene;
    engine::Camera* camera = nullptr;
};

TEST_F(Pointer, EnterOnceOverEachFrameDownOnlyInTheFrameThePressArrives) {
    PointAt(0);
    scene.game.Step(2);
    EXPECT_EQ(scene.Take(),
              (Journal{"Left:PointerEnter:@1", "Left:PointerOver:@1", "Left:PointerOver:@2"}));

    // The button stays down through frames 3 and 4, yet only frame 3 may log PointerDown; the
    // release adds no entry.
    scene.game.PressPointer();
    scene.game.Step(2);
    EXPECT_EQ(scene.Take(),
              (Journal{"Left:PointerOver:@3", "Left:PointerDown:@3", "Left:PointerOver:@4"}));
    scene.game.ReleasePointer();
    scene.game.Step();
    EXPECT_EQ(scene.Take(), (Journal{"Left:PointerOver:@5"}));
}

TEST_F(Pointer, MovingToAnotherColliderEntersItAndEmptySpaceGivesNothing) {
    PointAt(0);
    scene.game.Step();
    scene.Take();

    PointAt(2);
    scene.game.Step();
    EXPECT_EQ(scene.Take(), (Journal{"Right:PointerEnter:@2", "Right:PointerOver:@2"}));

    PointAt(1);  // the gap between the tiles
    scene.game.PressPointer();
    scene.game.Step();
    EXPECT_EQ(scene.Take(), Journal{});

    // The pointer was off Right in frame 3, so coming back is a new enter. The press made over the
    // gap must not turn into a PointerDown here.
    PointAt(2);
    scene.game.Step();
    EXPECT_EQ(scene.Take(), (Journal{"Right:PointerEnter:@4", "Right:PointerOver:@4"}));
}

TEST_F(Pointer, ADeactivatedColliderIsNotPicked) {
    PointAt(0);
    scene.game.engine().ActiveScene()->Find("Left")->SetActive(false);
    scene.game.Step();
    EXPECT_EQ(scene.Take(), Journal{});
}

}  // namespace
