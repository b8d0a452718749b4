/*
 * Feeds hand-made SDL events through SdlPointer and HandleKeyEvent and checks what the engine's
 * Input then reports. Each call to Frame stands for one frame, so tests spell out timing by how
 * they group events into calls. Positions go in as SDL gives them, mouse in window units and
 * fingers as fractions of the window, both from the top left, and are expected back in drawable
 * pixels from the bottom left. The later tests cover how mouse and fingers share the primary
 * pointer and the touch list, and how keys behave.
 */
#include "platform/runtime/SdlPointer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.hpp"
#include "platform/runtime/SdlKeys.hpp"

namespace engine {
namespace {

// A 540 x 960 window drawn at twice its size (a high-density screen).
constexpr glm::ivec2 kWindow{540, 960};
// Twice the window on both axes, so a mouse position that was not scaled shows up as half the
// expected value.
constexpr glm::ivec2 kDrawable{1080, 1920};

// SDL_Event is a union, so this and the helpers below fill only the member that belongs to the
// event type. Here x and y are window units; which is 0 for a real mouse and SDL_TOUCH_MOUSEID for
// the events SDL makes up from touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// x and y run from 0 to 1 across the window, with y going down.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL sets repeat to non-zero for the key-downs it sends while a key is held.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

class SdlPointerTest : public ::testing::Test {
protected:
    // One frame: the events SDL delivered, then the engine's input step.
    void Frame(std::initializer_list<SDL_Event> events) {
        // The order matters: BeginFrame comes before the frame's events, and PollInput after them,
        // so that the checks that follow a Frame call see its events.
        pointer.BeginFrame();
        for (const SDL_Event& event : events) {
            pointer.Handle(event, kWindow, kDrawable);
            HandleKeyEvent(event, input);
        }
        input.PollInput();
    }

    // Declared before pointer, which is constructed from it.
    Input input;
    SdlPointer pointer{input};
};

TEST_F(SdlPointerTest, MousePositionIsInPixelsFromTheBottomLeft) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200)});
    // 100 * 2 = 200 across; 200 * 2 = 400 down from the top, which is 1520 up from the bottom.
    EXPECT_EQ(input.PointerPosition(), Vector2(200.0F, 1920.0F - 400.0F));
    EXPECT_TRUE(input.GetButtonDown(PointerButton::Primary));
    Frame({MouseButton(SDL_MOUSEBUTTONUP, 0, 960)});
    EXPECT_TRUE(input.GetButtonUp(PointerButton::Primary));
    EXPECT_EQ(input.PointerPosition(), Vector2(0.0F, 0.0F));
}

TEST_F(SdlPointerTest, ATapInsideOneFrameStillReadsAsAPressThenARelease) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), MouseButton(SDL_MOUSEBUTTONUP, 10, 10)});
    EXPECT_TRUE(input.GetButtonDown(PointerButton::Primary));
    // The release is held back to this empty frame. Reported together with the press, it would
    // leave the button never seen as held.
    Frame({});
    EXPECT_TRUE(input.GetButtonUp(PointerButton::Primary));
    Frame({});
    EXPECT_FALSE(input.GetButton(PointerButton::Primary));
}

TEST_F(SdlPointerTest, SecondaryButtonIsItsOwn) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(input.GetButtonDown(PointerButton::Secondary));
    EXPECT_FALSE(input.GetButton(PointerButton::Primary));
}

TEST_F(SdlPointerTest, FirstFingerDrivesThePrimaryPointerAndMadeUpMouseEventsAreIgnored) {
    // The made-up press lands on finger 7's own spot: 135 * 2 = 270 and 1920 - 240 * 2 = 1440, the
    // same as 0.25 of the width and 0.75 of the height. Position alone would not reveal it; the
    // made-up release in the next frame would, by letting go of the pointer while finger 7 is
    // still down.
    Frame({Finger(SDL_FINGERDOWN, 7, 0.25F, 0.25F),
           MouseButton(SDL_MOUSEBUTTONDOWN, 135, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
           Finger(SDL_FINGERDOWN, 8, 0.75F, 0.75F)});
    EXPECT_TRUE(input.GetButtonDown(PointerButton::Primary));
    EXPECT_EQ(input.PointerPosition(), Vector2(270.0F, 1440.0F));
    ASSERT_EQ(input.Touches().size(), 2u);  // every finger is a touch of its own
    EXPECT_EQ(input.Touches()[1].position, Vector2(810.0F, 480.0F));
    // The second finger neither moves nor releases the pointer.
    Frame({Finger(SDL_FINGERMOTION, 8, 0.5F, 0.5F), Finger(SDL_FINGERUP, 8, 0.5F, 0.5F),
           MouseButton(SDL_MOUSEBUTTONUP, 135, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    EXPECT_TRUE(input.GetButton(PointerButton::Primary));
    EXPECT_EQ(input.PointerPosition(), Vector2(270.0F, 1440.0F));
    // The pointer takes the finger's last position even though it lifts in the same frame; y 1.0
    // is the bottom edge, hence 0.
    Frame({Finger(SDL_FINGERMOTION, 7, 0.5F, 1.0F), Finger(SDL_FINGERUP, 7, 0.5F, 1.0F)});
    EXPECT_TRUE(input.GetButtonUp(PointerButton::Primary));
    EXPECT_EQ(input.PointerPosition(), Vector2(540.0F, 0.0F));
}

TEST_F(SdlPointerTest, AMouseDragIsTheFirstTouchUntilARealFingerComes) {
    const Vector2 start(200.0F, 1920.0F - 400.0F);
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200)});
    EXPECT_EQ(input.Touches(),
              (std::vector<Touch>{{Input::kMouseTouchId, start, TouchPhase::Began}}));
    Frame({MouseMotion(150, 200)});
    EXPECT_EQ(input.Touches(),
              (std::vector<Touch>{{Input::kMouseTouchId, {300.0F, 1520.0F}, TouchPhase::Moved}}));
    // A move and a release in one frame give a single touch entry: phase Ended, at the moved
    // position.
    Frame({MouseMotion(170, 210), MouseButton(SDL_MOUSEBUTTONUP, 170, 210)});
    EXPECT_EQ(input.Touches(),
              (std::vector<Touch>{{Input::kMouseTouchId, {340.0F, 1500.0F}, TouchPhase::Ended}}));
    // Starts a fresh drag, so that the finger arrives while the mouse touch is still active.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200)});
    Frame({Finger(SDL_FINGERDOWN, 3, 0.5F, 0.5F), MouseMotion(120, 200)});
    ASSERT_EQ(input.Touches().size(), 2u);
    // The real finger takes first place, and the mouse touch is reported once more behind it as
    // Canceled, not Ended, so the broken-off drag does not read as a finished one.
    EXPECT_EQ(input.Touches()[0].fingerId, 3);
    EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Canceled);
}

TEST_F(SdlPointerTest, ArrowsADAndSpaceAreKeysAndRepeatsAreNoNewPress) {
    // W goes in as well and must not show up as one of the other keys.
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_LEFT), KeyEvent(SDL_KEYDOWN, SDLK_d),
           KeyEvent(SDL_KEYDOWN, SDLK_w)});
    EXPECT_TRUE(input.GetKeyDown(Key::Left));
    EXPECT_TRUE(input.GetKeyDown(Key::D));
    EXPECT_FALSE(input.GetKey(Key::Right) || input.GetKey(Key::A) || input.GetKey(Key::Space));
    // The repeat leaves Left held without a second press, while D is released in the same frame.
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_LEFT, 1), KeyEvent(SDL_KEYUP, SDLK_d)});
    EXPECT_FALSE(input.GetKeyDown(Key::Left));
    EXPECT_TRUE(input.GetKey(Key::Left));
    EXPECT_TRUE(input.GetKeyUp(Key::D));
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_SPACE), KeyEvent(SDL_KEYUP, SDLK_SPACE),
           KeyEvent(SDL_KEYDOWN, SDLK_a)});
    // Unlike a tap of the pointer, a key pressed and released within one frame reports both in
    // that frame.
    EXPECT_TRUE(input.GetKeyDown(Key::Space) && input.GetKeyUp(Key::Space));
    EXPECT_TRUE(input.GetKeyDown(Key::A));
}

}  // namespace
}  // namespace engine
