/*
 * Feeds finger and mouse gestures to the swipe detector frame by frame and checks in which frame a
 * swipe is reported, and in which direction. Gesture plays a press, a path and a release and
 * returns one list per frame, so a test can look at a single frame or join them with All. The
 * parameterised tests repeat the same gestures on the touch path and the editor's mouse path; the
 * plain tests cover several fingers, the threshold and a missing listener. RecordSwipes has to
 * come before the gesture, since without a listener the detector does not advance.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "InputScene.hpp"

namespace {

using levelgen::DIRECTIONS;
using player_testing::InputScene;

// Reusing one id makes successive PutTouch calls move the same finger instead of adding another.
constexpr std::int64_t kFinger = 7;

enum class Device { Finger, Mouse };

// A press at `from`, one frame per point of `path`, then a release where the path ended;
// answers the swipes of each frame (the press frame first, the release frame last).
std::vector<std::vector<DIRECTIONS>> Gesture(InputScene& scene, Device device, engine::Vector2 from,
                                             const std::vector<engine::Vector2>& path) {
    auto& game = scene.game();
    // For a finger, the first call also puts it down; for the mouse it only moves the pointer,
    // which is why the press below is a separate step.
    const auto put = [&](engine::Vector2 at) {
        if (device == Device::Finger) {
            game.PutTouch(kFinger, at.x, at.y);
        } else {
            game.MovePointer(at.x, at.y);
        }
    };
    std::vector<std::vector<DIRECTIONS>> frames;
    put(from);
    if (device == Device::Mouse) {
        game.PressPointer();
    }
    // The press frame is index 0, so the path point with index i lands in frames[i + 1] and the
    // result holds path.size() + 2 lists.
    frames.push_back(scene.StepSwipes());
    for (const engine::Vector2& at : path) {
        put(at);
        frames.push_back(scene.StepSwipes());
    }
    if (device == Device::Finger) {
        game.LiftTouch(kFinger);
    } else {
        game.ReleasePointer();
    }
    frames.push_back(scene.StepSwipes());
    return frames;
}

// Keeps frame order and drops the frame boundaries; frames without swipes add nothing.
std::vector<DIRECTIONS> All(const std::vector<std::vector<DIRECTIONS>>& frames) {
    std::vector<DIRECTIONS> all;
    for (const auto& frame : frames) {
        all.insert(all.end(), frame.begin(), frame.end());
    }
    return all;
}

using Swipes = std::vector<DIRECTIONS>;

// The touch path on a phone or desktop build, the mouse path in the Windows editor.
struct Path {
    std::string platform;
    Device device;
    // The value the detector's androidOrEditor flag must have on this platform.
    bool touchPath;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in failure
// messages.
void PrintTo(const Path& path, std::ostream* out) {
    *out << path.platform << (path.device == Device::Finger ? " finger" : " mouse");
}

class EveryPath : public ::testing::TestWithParam<Path> {};

TEST_P(EveryPath, FivePercentOfTheWidthIsNotASwipeAndOnePixelMoreIs) {
    const Path path = GetParam();
    struct Case {
        float dx;
        float dy;
        Swipes expected;
    };
    // The threshold of 54 is five percent of a width of 1080, and travel has to exceed it: 54
    // gives nothing and 55 swipes. The last two cases move 800 or 900 vertically to show that
    // height does not count.
    for (const Case& c :
         {Case{54, 0, {}}, Case{-54, 0, {}}, Case{55, 0, {DIRECTIONS::RIGHT}},
          Case{-55, 0, {DIRECTIONS::LEFT}}, Case{30, 800, {}}, Case{54, -900, {}}}) {
        // A new scene for each case keeps gesture state from leaking into the next one.
        InputScene scene("SWIPE", path.platform);
        ASSERT_TRUE(scene.Ok());
        scene.RecordSwipes();
        EXPECT_EQ(scene.detector().dragDistance, 54.0F);
        EXPECT_EQ(scene.detector().androidOrEditor, path.touchPath);
        const auto frames = Gesture(scene, path.device, {500, 900}, {{500 + c.dx, 900 + c.dy}});
        // A swipe arrives in the frame the pointer crossed, not at the release.
        const Swipes atMove = frames[1];
        EXPECT_EQ(atMove, c.expected) << "dx " << c.dx << " dy " << c.dy;
        // Looking at the joined frames as well rules out an extra swipe in the press or release
        // frame.
        EXPECT_EQ(All(frames), c.expected) << "dx " << c.dx << " dy " << c.dy;
    }
}

TEST_P(EveryPath, AGestureSwipesOnceAndTheNextGestureSwipesAgain) {
    const Path path = GetParam();
    InputScene scene("SWIPE", path.platform);
    ASSERT_TRUE(scene.Ok());
    scene.RecordSwipes();
    // The first point is 60 from the start and swipes; the points at 200 and 400 belong to the
    // same gesture and must add nothing.
    auto frames = Gesture(scene, path.device, {500, 900}, {{560, 900}, {700, 900}, {900, 950}});
    EXPECT_EQ(frames[1], Swipes{DIRECTIONS::RIGHT});
    EXPECT_EQ(All(frames), Swipes{DIRECTIONS::RIGHT}) << "no second swipe, not at the release";
    // From the new start at 900 the points lie 20 and then 60 to the left, so the second one
    // crosses. Measured from the old start at 500 both would still lie to the right.
    frames = Gesture(scene, path.device, {900, 950}, {{880, 950}, {840, 950}});
    EXPECT_EQ(frames[2], Swipes{DIRECTIONS::LEFT}) << "travel counts from the new start";
    EXPECT_EQ(All(frames), Swipes{DIRECTIONS::LEFT});
}

TEST_P(EveryPath, ADiagonalDragSwipesWhenItsSidewaysPartCrosses) {
    const Path path = GetParam();
    InputScene scene("SWIPE", path.platform);
    ASSERT_TRUE(scene.Ok());
    scene.RecordSwipes();
    // The sideways travel is 20, 40, 60 and 80, so the third point crosses. At the second point
    // the finger has already gone about 56.6 along the diagonal, which would be enough if full
    // length counted.
    const auto frames =
        Gesture(scene, path.device, {500, 900}, {{480, 880}, {460, 860}, {440, 840}, {420, 820}});
    EXPECT_EQ(frames, (std::vector<Swipes>{{}, {}, {}, {DIRECTIONS::LEFT}, {}, {}}));
}

TEST_P(EveryPath, AReleaseBeyondTheThresholdSwipesInTheReleaseFrame) {
    const Path path = GetParam();
    InputScene scene("SWIPE", path.platform);
    ASSERT_TRUE(scene.Ok());
    scene.RecordSwipes();
    auto& game = scene.game();
    // 40 is below the threshold, so this complete gesture leaves no swipe behind and the next one
    // starts fresh.
    const auto frames = Gesture(scene, path.device, {500, 900}, {{540, 900}});
    EXPECT_EQ(All(frames), Swipes{});
    // The finger (or pointer) jumps and lifts between two frames.
    if (path.device == Device::Finger) {
        game.PutTouch(kFinger, 500, 900);
        scene.StepSwipes();
        // No frame is stepped between the move and the lift, so the 100 of travel can first be
        // seen in the release frame.
        game.PutTouch(kFinger, 600, 900);
        game.LiftTouch(kFinger);
    } else {
        game.MovePointer(500, 900);
        game.PressPointer();
        scene.StepSwipes();
        game.MovePointer(600, 900);
        game.ReleasePointer();
    }
    EXPECT_EQ(scene.StepSwipes(), Swipes{DIRECTIONS::RIGHT});
}

INSTANTIATE_TEST_SUITE_P(Paths, EveryPath,
                         ::testing::Values(Path{"linux", Device::Finger, true},
                                           Path{"android", Device::Finger, true},
                                           Path{"linux", Device::Mouse, true},
                                           Path{"editor-windows", Device::Mouse, false}),
                         [](const auto& info) {
                             std::string name =
                                 info.param.platform + "_" +
                                 (info.param.device == Device::Finger ? "finger" : "mouse");
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "editor-windows" becomes "editorwindows_mouse".
                             std::erase(name, '-');
                             return name;
                         });

TEST(SwipeDetector, OnlyTheFirstFingerCounts) {
    InputScene scene;
    ASSERT_TRUE(scene.Ok());
    scene.RecordSwipes();
    auto& game = scene.game();
    game.PutTouch(1, 500, 900);
    game.PutTouch(2, 100, 900);
    EXPECT_EQ(scene.StepSwipes(), Swipes{});
    // Finger 2 has now moved 300, far over the threshold, while finger 1 has not moved.
    game.PutTouch(2, 400, 900);
    EXPECT_EQ(scene.StepSwipes(), Swipes{}) << "the second finger's drag is ignored";
    // Finger 1 goes 80 to the left as finger 2 goes 400 to the right in the same frame; the result
    // must follow finger 1.
    game.PutTouch(1, 420, 900);
    game.PutTouch(2, 800, 900);
    EXPECT_EQ(scene.StepSwipes(), Swipes{DIRECTIONS::LEFT});
    // The first finger lifts; the one left becomes the first but began long ago.
    game.LiftTouch(1);
    // This frame lets the lift pass before finger 2 moves again, so its drag from 800 to 100 is
    // judged as that of the only finger left.
    scene.StepSwipes();
    game.PutTouch(2, 100, 900);
    EXPECT_EQ(scene.StepSwipes(), Swipes{})
        << "a finger that did not begin a gesture swipes nothing";
}

TEST(SwipeDetector, TheEditorPathIgnoresFingers) {
    InputScene editor("SWIPE", "editor-windows");
    ASSERT_TRUE(editor.Ok());
    editor.RecordSwipes();
    // The drag of 200 would be a clear swipe on the touch path.
    EXPECT_EQ(All(Gesture(editor, Device::Finger, {500, 900}, {{700, 900}})), Swipes{});
}

TEST(SwipeDetector, TheThresholdIsTakenOnceAtCreation) {
    InputScene scene("SWIPE", "linux", 720);
    ASSERT_TRUE(scene.Ok());
    scene.RecordSwipes();
    EXPECT_EQ(scene.detector().dragDistance, 36.0F);
    // Five percent of the new width would be 72, so the drag of 37 below swipes only while the
    // threshold from creation, 36, still holds.
    scene.game().input().SetScreenSize({1440, 2560});
    scene.game().Step();
    EXPECT_EQ(scene.detector().dragDistance, 36.0F);
    EXPECT_EQ(All(Gesture(scene, Device::Finger, {500, 900}, {{537, 900}})),
              Swipes{DIRECTIONS::RIGHT});
}

TEST(SwipeDetector, WithoutAListenerTheGestureDoesNotAdvance) {
    InputScene scene;
    ASSERT_TRUE(scene.Ok());
    auto& game = scene.game();
    game.PutTouch(kFinger, 500, 900);
    // Plain steps are used here because no recorder is attached yet.
    game.Step();
    game.PutTouch(kFinger, 530, 900);
    game.Step();
    EXPECT_FALSE(scene.detector().firstTouch);
    EXPECT_EQ(scene.detector().fp, engine::Vector2(0.0F));
    // A listener now: the finger that began unseen swipes nothing, however far it goes.
    auto& swipes = scene.RecordSwipes();
    game.PutTouch(kFinger, 900, 900);
    game.Step();
    // The raw list holds the NONE sent for this frame, whereas the frames from StepSwipes are
    // expected to be empty when nothing was swiped.
    EXPECT_EQ(swipes, Swipes{DIRECTIONS::NONE});
    EXPECT_EQ(scene.detector().lp, engine::Vector2(0.0F));
}

}  // namespace
