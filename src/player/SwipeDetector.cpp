/*
 * Turns raw pointer input into left or right swipes, polled through DetectSwipe. Awake picks the
 * input source and the pixel threshold, and each poll then goes to the touch or the mouse reader.
 * Both readers feed the same steps: BeginGesture stores the start point, and Follow updates the
 * latest point and measures the sideways distance between the two. The result is reset at the
 * start of each poll, so a swipe is returned by a single call, and firstTouch keeps one gesture
 * from producing a second.
 */
#include "player/SwipeDetector.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "level/LevelgenCodecs.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"

namespace player {

namespace {

// The platform identity the game reports when it runs as the Windows editor: the one place
// that reads the mouse instead of fingers.
constexpr const char* kEditorPlatform = "editor-windows";
constexpr float kDragPercentOfWidth = 5.0F;

}  // namespace

void SwipeDetector::Awake() {
    // Every platform name except the editor's selects touches.
    androidOrEditor = Input().PlatformName() != kEditorPlatform;
    // A screen 1080 pixels wide gives a threshold of 54 pixels.
    dragDistance = static_cast<float>(Input().ScreenSize().x) * kDragPercentOfWidth / 100.0F;
}

void SwipeDetector::DumpState(nlohmann::json& out) const {
    out["fp"] = engine::FieldCodec<engine::Vector2>::Write(fp);
    out["lp"] = engine::FieldCodec<engine::Vector2>::Write(lp);
    out["swipeDirection"] = engine::FieldCodec<DIRECTIONS>::Write(swipeDirection);
    out["dragDistance"] = dragDistance;
    out["androidOrEditor"] = androidOrEditor;
    out["firstTouch"] = firstTouch;
}

DIRECTIONS SwipeDetector::DetectSwipe() {
    return androidOrEditor ? SwipeWithTouches() : SwipeWithMouse();
}

DIRECTIONS SwipeDetector::SwipeWithTouches() {
    swipeDirection = DIRECTIONS::NONE;
    const auto& touches = Input().Touches();
    if (touches.empty()) {
        return DIRECTIONS::NONE;
    }
    // Only the first touch in the list is read; further fingers are ignored.
    const engine::Touch& touch = touches.front();
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            BeginGesture(touch.position);
            break;
        case engine::TouchPhase::Moved:
        // The release position counts too, so a quick flick that crosses the threshold only in its
        // last step is still seen.
        case engine::TouchPhase::Ended:
            Follow(touch.position);
            break;
        case engine::TouchPhase::Stationary:
        case engine::TouchPhase::Canceled:
            break;
    }
    if (swipeDirection != DIRECTIONS::NONE) {
        // Follow now ignores the rest of this gesture, until BeginGesture sets the flag again.
        firstTouch = false;
    }
    return swipeDirection;
}

DIRECTIONS SwipeDetector::SwipeWithMouse() {
    swipeDirection = DIRECTIONS::NONE;
    const engine::Input& input = Input();
    const engine::Vector2 pointer = input.PointerPosition();
    if (input.GetButtonDown(engine::PointerButton::Primary)) {
        BeginGesture(pointer);
    }
    if (input.GetButton(engine::PointerButton::Primary)) {
        Follow(pointer);
    }
    // The position at release is followed as well, in case the button no longer reads as held in
    // that frame.
    if (input.GetButtonUp(engine::PointerButton::Primary)) {
        Follow(pointer);
    }
    if (swipeDirection != DIRECTIONS::NONE) {
        firstTouch = false;
    }
    return swipeDirection;
}

DIRECTIONS SwipeDetector::SwipeProcess() const {
    // The distance must exceed the threshold, not just equal it, and vertical travel plays no
    // part. With a threshold of 54, going from x = 400 to 340 is 60 pixels and reports LEFT.
    return HorizontalMoveDistance() > dragDistance ? DetectDirection() : DIRECTIONS::NONE;
}

float SwipeDetector::HorizontalMoveDistance() const {
    return std::abs(fp.x - lp.x);
}

DIRECTIONS SwipeDetector::DetectDirection() const {
    if (fp.x > lp.x) {
        return DIRECTIONS::LEFT;
    }
    if (fp.x < lp.x) {
        return DIRECTIONS::RIGHT;
    }
    return DIRECTIONS::NONE;
}

const engine::Input& SwipeDetector::Input() const {
    return *engine().System<engine::Input>();
}

void SwipeDetector::BeginGesture(engine::Vector2 at) {
    firstTouch = true;
    fp = at;
    // Both points start equal, so a new gesture measures zero instead of the distance from the
    // previous one.
    lp = at;
}

// A gesture that already swiped follows nothing until the next one begins.
void SwipeDetector::Follow(engine::Vector2 at) {
    if (!firstTouch) {
        return;
    }
    lp = at;
    swipeDirection = SwipeProcess();
}

}  // namespace player
