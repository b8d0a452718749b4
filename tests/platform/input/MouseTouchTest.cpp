/*
 * Checks how mouse and key input turns into touches and per-frame press flags. The tests queue
 * pointer, finger or key changes on a TestGame, run one frame with Step, and compare what the
 * engine's Input then reports. Changes made between two steps are seen together by the next one,
 * so the place of each Step call is part of what is tested.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestGame.hpp"

namespace {

using engine::Input;
using engine::Key;
using engine::PointerButton;
using engine::PressState;
using engine::Touch;
using engine::TouchPhase;
using testing_support::TestGame;

class MouseTouch : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.Start()); }
    // Runs one frame and hands back the touches it produced, so each call in a test moves the game
    // on and cannot be repeated to look at the same frame twice.
    const std::vector<Touch>& Step() {
        game.Step();
        return game.input().Touches();
    }
    TestGame game;
};

TEST_F(MouseTouch, ADragWithThePrimaryButtonIsTheFirstTouch) {
    game.MovePointer(100, 200);
    EXPECT_TRUE(Step().empty()) << "moving without a button is no touch";
    game.PressPointer();
    EXPECT_EQ(Step(), (std::vector<Touch>{{Input::kMouseTouchId, {100, 200}, TouchPhase::Began}}));
    EXPECT_EQ(Step(),
              (std::vector<Touch>{{Input::kMouseTouchId, {100, 200}, TouchPhase::Stationary}}));
    game.MovePointer(150, 210);
    EXPECT_EQ(Step(), (std::vector<Touch>{{Input::kMouseTouchId, {150, 210}, TouchPhase::Moved}}));
    // A move and a release before the same frame give one Ended touch at the newest position, not
    // a Moved followed by an Ended.
    game.MovePointer(180, 220);
    game.ReleasePointer();
    EXPECT_EQ(Step(), (std::vector<Touch>{{Input::kMouseTouchId, {180, 220}, TouchPhase::Ended}}));
    EXPECT_TRUE(Step().empty());
}

TEST_F(MouseTouch, AClickBetweenTwoFramesBeginsAndEndsLikeAFinger) {
    game.MovePointer(10, 20);
    game.PressPointer();
    game.ReleasePointer();
    EXPECT_EQ(Step(), (std::vector<Touch>{{Input::kMouseTouchId, {10, 20}, TouchPhase::Began}}));
    // The release came before the first frame but is held back to the second, so game code sees
    // Began and Ended in separate frames.
    EXPECT_EQ(Step(), (std::vector<Touch>{{Input::kMouseTouchId, {10, 20}, TouchPhase::Ended}}));
    EXPECT_TRUE(Step().empty());
}

TEST_F(MouseTouch, RealFingersWin) {
    // A finger going down cancels the mouse's touch; the mouse does not come back until the
    // button is pressed again with no finger down.
    game.PressPointer();
    Step();
    game.PutTouch(4, 300, 300);
    // The real finger is listed first although the mouse's touch began earlier. The canceled touch
    // is at {0, 0} because this test never moves the pointer.
    EXPECT_EQ(Step(), (std::vector<Touch>{{4, {300, 300}, TouchPhase::Began},
                                          {Input::kMouseTouchId, {0, 0}, TouchPhase::Canceled}}));
    game.LiftTouch(4);
    Step();
    EXPECT_TRUE(Step().empty()) << "the button is still held, but its touch is over";
    game.ReleasePointer();
    // Lets a frame see the release, so that the press further down counts as a new one.
    Step();
    // A press while a finger is down makes no touch of its own.
    game.PutTouch(5, 50, 50);
    game.PressPointer();
    EXPECT_EQ(Step(), (std::vector<Touch>{{5, {50, 50}, TouchPhase::Began}}));
    game.LiftTouch(5);
    Step();
    EXPECT_TRUE(Step().empty());
}

TEST_F(MouseTouch, APressLetGoBeforeTheFrameStillReadsDownAndUp) {
    struct Case {
        std::vector<bool> changes;  // SetButtonHeld / SetKeyHeld calls before the frame
        PressState expected;
    };
    // One press gives down and held. A press and release give down and up but not held. Letting go
    // of something that was not held gives nothing.
    for (const Case& c :
         {Case{{true}, {true, true, false}}, Case{{true, false}, {true, false, true}},
          Case{{false}, {false, false, false}}}) {
        // A new game for each case keeps a button left held by one from changing the next.
        TestGame fresh;
        ASSERT_TRUE(fresh.Start());
        for (const bool held : c.changes) {
            fresh.input().SetButtonHeld(PointerButton::Primary, held);
            fresh.input().SetKeyHeld(Key::Space, held);
        }
        fresh.Step();
        const Input& input = fresh.input();
        EXPECT_EQ((PressState{input.GetButtonDown(PointerButton::Primary),
                              input.GetButton(PointerButton::Primary),
                              input.GetButtonUp(PointerButton::Primary)}),
                  c.expected);
        EXPECT_EQ((PressState{input.GetKeyDown(Key::Space), input.GetKey(Key::Space),
                              input.GetKeyUp(Key::Space)}),
                  c.expected);
        // Down and up last a single frame, so a second step with no new input must clear both,
        // even where the button is still held.
        fresh.Step();
        EXPECT_FALSE(input.GetButtonDown(PointerButton::Primary) || input.GetKeyDown(Key::Space));
        EXPECT_FALSE(input.GetButtonUp(PointerButton::Primary) || input.GetKeyUp(Key::Space));
    }
}

}  // namespace
