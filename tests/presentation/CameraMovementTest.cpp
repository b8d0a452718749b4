/*
 * Builds a small scene with a runner and a pitched camera and checks how CameraMovement sizes,
 * moves and turns that camera. Write puts the scene files into a temporary folder, a TestGame is
 * then made on it, and StartWith sets the screen, starts the game and fetches the objects the
 * tests use. The tests cover the fit to the screen's shape, following, zooming, making room for a
 * HUD band, and the finish shot that takes over from following.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestGame.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "presentation/CameraMovement.hpp"

namespace {

using presentation::CameraMovement;
using testing_support::TempFolder;
using testing_support::TestGame;

// Has to match the halfHeight written in RigScene, as the expected sizes are worked out from it.
constexpr float kStartSize = 8.0F;

// A camera pitched down at a runner, as the level scene has it, with a one-second finish shot.
std::string RigScene(const std::string& player) {
    // An empty player name leaves the key out altogether, which gives a camera with no runner to
    // follow.
    return R"({"name": "rig", "objects": [
        {"name": "Runner", "position": [1, 1.1, 2]},
        {"name": "Camera", "position": [-4.5, 11.1, -3.5], "euler": [45, 45, 0], "components": [
            {"type": "Camera", "halfHeight": 8},
            {"type": "CameraMovement", )" +
           (player.empty() ? std::string() : "\"player\": \"" + player + "\", ") +
           R"("finishAnimationTime": 1, "finishOrthographicSize": 4}]}]})";
}

class CameraRig : public ::testing::Test {
protected:
    void Write(const std::string& player = "Runner") {
        assets.Write("scenes/build.json", R"({"scenes": ["rig"]})");
        assets.Write("scenes/rig.json", RigScene(player));
    }
    // The screen size is set before Start because the fit at start depends on it. The pointers
    // stored here belong to this game's scene and are valid only while that game lives and the
    // scene stays loaded.
    void StartWith(TestGame& game, engine::Vector2Int screen = {1080, 1920}) {
        game.input().SetScreenSize(screen);
        ASSERT_TRUE(game.Start()) << testing::PrintToString(game.LogTexts());
        game.Step();
        camera = game.engine().FindFirst<engine::Camera>();
        rig = game.engine().FindFirst<CameraMovement>();
        runner = game.engine().ActiveScene()->Find("Runner");
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(rig, nullptr);
    }
    // Calls the operation by name through the component's type information, so a missing
    // registration fails here as well as a wrong result.
    void RunOperation(const std::string& name) {
        const engine::OperationInfo* operation = rig->Type().FindOperation(name);
        ASSERT_NE(operation, nullptr) << name;
        operation->call(*rig);
    }

    TempFolder assets;
    engine::Camera* camera = nullptr;
    CameraMovement* rig = nullptr;
    engine::GameObject* runner = nullptr;
};

struct Screen {
    int width;
    int height;
    // What the starting size of 8 is multiplied by on this screen.
    float factor;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.width << "x" << screen.height;
}

class AspectFit : public CameraRig, public ::testing::WithParamInterface<Screen> {};

// The scene's size is made for 16:9; the whole-number quotient height / width decides whether
// a portrait screen keeps it. Square and landscape screens keep it, so a wide window shows more
// road beside the runner and not less road ahead.
TEST_P(AspectFit, ScalesTheSizeByTheScreensAspect) {
    const Screen screen = GetParam();
    Write();
    TestGame game(assets.Path());
    StartWith(game, {screen.width, screen.height});
    EXPECT_FLOAT_EQ(camera->halfHeight, kStartSize * screen.factor);
}

// 2100 / 1080 is 1 in whole numbers, so that screen keeps its size, while 2160 / 1080 is 2 and is
// scaled by 2 / (16 / 9) = 1.125. For 2340 the true ratio of about 2.167 gives 1.21875, a size of
// 9.75.
INSTANTIATE_TEST_SUITE_P(Screens, AspectFit,
                         ::testing::Values(Screen{1080, 1920, 1.0F}, Screen{1080, 2100, 1.0F},
                                           Screen{1080, 2160, 1.125F}, Screen{1080, 2340, 1.21875F},
                                           Screen{1080, 1080, 1.0F}, Screen{1920, 1080, 1.0F},
                                           Screen{2520, 1080, 1.0F}, Screen{540, 960, 1.0F}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(CameraRig, FollowsTheRunnerAtItsStartingOffsetWithoutSmoothing) {
    Write();
    TestGame game(assets.Path());
    StartWith(game);
    // The camera's position less the runner's: (-4.5, 11.1, -3.5) - (1, 1.1, 2).
    const engine::Vector3 offset(-5.5F, 10.0F, -5.5F);
    EXPECT_TRUE(engine::SamePoint(rig->offset, offset));
    const engine::Quaternion rotation = camera->transform().Rotation();
    runner->transform().SetPosition({7.0F, 1.1F, -3.0F});
    // A single frame has to cover the whole move; a smoothed follow would still be on its way.
    game.Step();
    EXPECT_TRUE(engine::SamePoint(camera->transform().Position(),
                                  engine::Vector3(7.0F, 1.1F, -3.0F) + offset));
    EXPECT_EQ(camera->transform().Rotation(), rotation);
    EXPECT_FLOAT_EQ(camera->halfHeight, kStartSize);
}

TEST_F(CameraRig, ZoomStepsByTenAndNeverBelowTen) {
    Write();
    TestGame game(assets.Path());
    StartWith(game);
    // The limit is compared with the size before the step: 10 stays as it is, while 10.5 is above
    // it and drops to 0.5. Two steps out then give 20.5.
    camera->halfHeight = 10.0F;
    RunOperation("ZoomIn");
    EXPECT_FLOAT_EQ(camera->halfHeight, 10.0F);
    camera->halfHeight = 10.5F;
    RunOperation("ZoomIn");
    EXPECT_FLOAT_EQ(camera->halfHeight, 0.5F);
    RunOperation("ZoomOut");
    RunOperation("ZoomOut");
    EXPECT_FLOAT_EQ(camera->halfHeight, 20.5F);
}

TEST_F(CameraRig, WithoutARunnerItNeitherFitsNorFollowsButZooms) {
    Write("");
    TestGame game(assets.Path());
    // This screen would scale the size to 9.75 if a runner were set, so keeping 8 shows that the
    // fit was skipped.
    StartWith(game, {1080, 2340});
    EXPECT_FLOAT_EQ(camera->halfHeight, kStartSize);
    const engine::Vector3 start = camera->transform().Position();
    runner->transform().SetPosition({9.0F, 0.0F, 9.0F});
    game.Step();
    EXPECT_TRUE(engine::SamePoint(camera->transform().Position(), start));
    rig->ZoomOut();
    EXPECT_FLOAT_EQ(camera->halfHeight, kStartSize + 10.0F);
}

// A HUD band across the top: the view that followed the runner around the window's centre now
// follows it around the centre of the part below the band, and a window made taller widens the
// view as the fit at start would have.
TEST_F(CameraRig, FramesTheRunnerInTheWindowLessTheHudAndRefitsWhenTheWindowChanges) {
    // Builds and plays one scene per call and returns a plain point. Its game ends with the call,
    // so the fixture's pointers must not be used again until the next StartWith.
    const auto runnerOnScreen = [&](bool hud) {
        std::string scene = RigScene("Runner");
        if (hud) {
            // The last "]}" closes the object list and the scene, so inserting before it adds the
            // HUD as one more object after the camera.
            scene.insert(scene.rfind("]}"), R"(,
                {"name": "HUD", "components": [{"type": "Canvas", "reservesEdges": true}],
                 "children": [{"name": "Band", "components": [
                   {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                    "pivot": [0.5, 1], "size": [0, 400]},
                   {"type": "Image"}]}]})");
        }
        assets.Write("scenes/build.json", R"({"scenes": ["rig"]})");
        assets.Write("scenes/rig.json", scene);
        TestGame game(assets.Path());
        StartWith(game);
        game.Step();
        return camera->WorldToScreenPoint(runner->transform().Position());
    };
    const engine::Vector3 plain = runnerOnScreen(false);
    const engine::Vector3 framed = runnerOnScreen(true);
    EXPECT_NEAR(framed.x, plain.x, 0.01F);
    // The band takes 400 of 1920 from the top, which leaves 1520 and moves the centre from 960 to
    // 760, counted from the bottom.
    EXPECT_NEAR(framed.y, plain.y - 200.0F, 0.01F) << "half the band lower";

    // Writes the scene again without the HUD, so the resize is checked on its own.
    Write();
    TestGame game(assets.Path());
    StartWith(game);
    // The size changes after the start, so the expected 9.75 can only come from a refit while the
    // game is running.
    game.input().SetScreenSize({1080, 2340});
    game.Step();
    EXPECT_FLOAT_EQ(camera->halfHeight, kStartSize * 1.21875F);
}

// The rotation reads the time before the frame's delta, so it trails the size by one frame; the
// shot then holds its end pose every frame until the scene goes.
TEST_F(CameraRig, FinishShotTurnsToThePanAndResizesThenHolds) {
    Write();
    TestGame game(assets.Path());
    StartWith(game);
    const engine::Vector3 pan(6.0F, 1.1F, 8.0F);
    const engine::Quaternion start = camera->transform().Rotation();
    const engine::Vector3 where = camera->transform().Position();
    // The camera turns on the spot, so the end rotation is worked out from where it stands when
    // the shot begins.
    const engine::Quaternion target = engine::LookRotation(pan - where);
    const float delta = game.runtime().FrameDelta();

    // The first part of the shot runs inside this call: the player is let go and the size has
    // already moved by one delta, while the rotation is still at its start. With a delta of 1/60
    // the size would be 8 - 4/60, about 7.93.
    rig->FinishAnimation(pan);
    EXPECT_FALSE(rig->player);
    EXPECT_LT(engine::AngleBetween(camera->transform().Rotation(), start), 0.01F);
    EXPECT_FLOAT_EQ(camera->halfHeight, engine::Lerp(kStartSize, 4.0F, delta));

    game.Step();
    EXPECT_LT(
        engine::AngleBetween(camera->transform().Rotation(), engine::Slerp(start, target, delta)),
        0.01F);
    // The size is now two deltas along and the rotation above only one.
    EXPECT_FLOAT_EQ(camera->halfHeight, engine::Lerp(kStartSize, 4.0F, 2.0F * delta));

    // The runner is moved far away to show that the camera no longer follows it; 60 more frames
    // then take the one-second shot to its end.
    runner->transform().SetPosition({20.0F, 1.1F, 20.0F});
    game.Step(60);
    EXPECT_TRUE(engine::SamePoint(camera->transform().Position(), where));
    EXPECT_LT(engine::AngleBetween(camera->transform().Rotation(), target), 0.01F);
    EXPECT_FLOAT_EQ(camera->halfHeight, 4.0F);

    // The zoom adds 10 to the size, but the held end pose sets it back to 4 in the frames that
    // follow.
    rig->ZoomOut();
    game.Step(120);
    EXPECT_FLOAT_EQ(camera->halfHeight, 4.0F);
    EXPECT_LT(engine::AngleBetween(camera->transform().Rotation(), target), 0.01F);
}

TEST_F(CameraRig, FinishShotFromThePansOwnOffsetChangesNothing) {
    Write();
    TestGame game(assets.Path());
    StartWith(game);
    // Chosen so that the camera already stands at the pan plus panOffset. In that case neither
    // rotation nor size may change, and the rotation is compared exactly.
    const engine::Vector3 pan = camera->transform().Position() - rig->panOffset;
    const engine::Quaternion start = camera->transform().Rotation();
    rig->FinishAnimation(pan);
    game.Step(30);
    EXPECT_EQ(camera->transform().Rotation(), start);
    EXPECT_FLOAT_EQ(camera->halfHeight, kStartSize);
}

}  // namespace
