/*
 * Loads one scene that uses the level motion components through their data names and checks that
 * each setting had its effect. The component types are registered first, then the scene is
 * written, started and stepped just past one second. Positions, rotations and scales show that the
 * settings arrived, and two operations are finally called by name.
 */
#include <gtest/gtest.h>

#include "MotionTestSupport.hpp"
#include "level/ComplicatedRotation.hpp"
#include "level/Falling.hpp"
#include "level/Ground.hpp"
#include "level/IMovement.hpp"
#include "level/Movement.hpp"
#include "level/Rotation.hpp"
#include "level/Scaling.hpp"
#include "platform/core/ComponentType.hpp"
#include "platform/core/Engine.hpp"

namespace {

using testing_support::TempFolder;
using testing_support::TestGame;

// Scene data names every setting and enumeration member as the designers write them.
TEST(MotionSceneData, SettingsAndOperationsGoByTheirNames) {
    // Needed before the load, because the scene refers to the components by type name.
    level::RegisterLevelMotionComponents();
    TempFolder assets;
    assets.Write("scenes/build.json", R"({"scenes": ["main"]})");
    assets.Write("scenes/main.json", R"({"name": "main", "objects": [
        {"name": "Block", "components": [
            {"type": "Ground", "trigger": "Block/Break", "isMoving": false, "height": 0.5,
             "timeToMoveMinMax": [1, 2], "timeToWaitMinMax": [2, 3]},
            {"type": "Falling", "isObstacle": true}],
         "children": [{"name": "Break", "active": false}]},
        {"name": "Press", "position": [0, 3, 0], "components": [
            {"type": "Movement", "timeToFall": [0.5, 0.5], "timeToRaise": [0.5, 0.5],
             "timeToWaitUp": [1, 1], "timeToWaitDown": [1, 1], "height": 1, "startPos": "DOWN"},
            {"type": "IMovement"}]},
        {"name": "Knife", "components": [{"type": "Rotation", "speed": 90, "axis": "Z"}]},
        {"name": "Gate", "components": [{"type": "ComplicatedRotation", "axis": "X",
            "degrees": 90, "timeToRotateMinMax": [1, 1], "timeToWaitStart": [2, 0],
            "timeToWaitEnd": [0, 3]}]},
        {"name": "Ring", "components": [{"type": "Scaling", "minScale": [1, 1, 1],
            "maxScale": [2, 2, 2], "timeToScale": 1, "timeToWaitStartEnd": [0.5, 1]}]}]})");
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start()) << testing::PrintToString(game.LogTexts());
    engine::Scene& scene = *game.engine().ActiveScene();
    // At 60 fps this is 1.03 s: the half second and one second legs have ended, and the waits
    // after them still hold Press, Gate and Ring at their far ends.
    game.Step(62);  // every first leg is over, the knife has turned 62 frames

    // Starting DOWN means the first leg goes up, from 3 by the height of 1 to 4.
    EXPECT_FLOAT_EQ(scene.Find("Press")->transform().LocalPosition().y, 4.0F) << "rose first";
    EXPECT_NE(scene.Find("Press")->GetComponent<level::IMovement>(), nullptr);
    // Rotation has no pause, so the knife has turned 90 * 62 / 60 = 93 degrees.
    EXPECT_LT(engine::AngleBetween(scene.Find("Knife")->transform().LocalRotation(),
                                   engine::AngleAxis(93, engine::kForward)),
              0.1F);
    EXPECT_LT(engine::AngleBetween(scene.Find("Gate")->transform().LocalRotation(),
                                   engine::AngleAxis(90, engine::kRight)),
              0.1F);
    EXPECT_FLOAT_EQ(scene.Find("Ring")->transform().LocalScale().x, 2.0F);

    engine::GameObject& block = *scene.Find("Block");
    auto* ground = block.GetComponent<level::Ground>();
    // Looks the operation up by its text name and passes the component in. Break starts inactive,
    // so its activation also proves that the trigger path was resolved to the child.
    ground->Type().FindOperation("SetTriggerActive")->call(*ground);
    EXPECT_TRUE(scene.Find("Block/Break")->ActiveSelf());
    auto* falling = block.GetComponent<level::Falling>();
    EXPECT_TRUE(falling->isObstacle);
    falling->Type().FindOperation("Fall")->call(*falling);
    // The pending Death call shows that Fall really ran and accepted the untilted block.
    EXPECT_TRUE(falling->IsInvoking("Death"));
}

}  // namespace
