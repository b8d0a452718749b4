/*
 * Polls the engine's input once per update and raises the reader's events according to the current
 * mode. Hold mode merges the pointer and Space into one press with a single start and end. Swipe
 * mode asks the swipe detector first and falls back to the arrow and letter keys.
 */
#include "player/InputReader.hpp"

#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/Log.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace player {

namespace {

using engine::Key;
using engine::PointerButton;
using levelgen::DIRECTIONS;

// The primary pointer and Space together act as one held finger: a press of either while the
// other is up taps, letting go of the last one held releases.
struct HoldEdges {
    bool tap = false;
    bool untap = false;
};

HoldEdges ReadHold(const engine::Input& input) {
    const engine::PressState pointer{input.GetButtonDown(PointerButton::Primary),
                                     input.GetButton(PointerButton::Primary),
                                     input.GetButtonUp(PointerButton::Primary)};
    const engine::PressState space{input.GetKeyDown(Key::Space), input.GetKey(Key::Space),
                                   input.GetKeyUp(Key::Space)};
    // Works out last frame's state from this frame's: a source was down before if it is held or
    // just released and did not go down now.
    const auto heldBefore = [](const engine::PressState& s) { return (s.held || s.up) && !s.down; };
    const bool wasHeld = heldBefore(pointer) || heldBefore(space);
    const bool isHeld = pointer.held || space.held;
    // If Space goes down while the pointer is held, wasHeld suppresses a second tap. If the
    // pointer is then released, isHeld is still true through Space, so the release waits for
    // Space.
    return {(pointer.down || space.down) && !wasHeld, (pointer.up || space.up) && !isHeld};
}

DIRECTIONS KeySwipe(const engine::Input& input) {
    // Left is tested first, so it wins when both directions go down in the same frame.
    if (input.GetKeyDown(Key::Left) || input.GetKeyDown(Key::A)) {
        return DIRECTIONS::LEFT;
    }
    if (input.GetKeyDown(Key::Right) || input.GetKeyDown(Key::D)) {
        return DIRECTIONS::RIGHT;
    }
    return DIRECTIONS::NONE;
}

}  // namespace

void InputReader::Reflect(engine::TypeBuilder<InputReader>& type) {
    type.Field("inputType", &InputReader::inputType)
        .Field("swipeDetector", &InputReader::swipeDetector);
}

void InputReader::Awake() {
    if (session::ScenesSharedInfo* session = session::ScenesSharedInfo::instance.Get()) {
        session->inputReader.Set(*this, *this);
    }
}

void InputReader::Start() {
    // A detector assigned in the scene is kept; the search only fills an empty reference.
    if (!swipeDetector) {
        swipeDetector = engine().FindFirst<SwipeDetector>();
    }
    if (!swipeDetector) {
        engine().log().Warning("InputReader on " + gameObject().Path() +
                               ": no SwipeDetector; only the keys swipe");
    }
}

void InputReader::Update() {
    HandleInput();
}

void InputReader::HandleInput() {
    switch (inputType) {
        case InputTypes::SWIPE:
            HandleSwipe();
            break;
        case InputTypes::HOLD:
            HandleHold();
            break;
    }
}

void InputReader::HandleHold() {
    const HoldEdges edges = ReadHold(*engine().System<engine::Input>());
    if (edges.tap) {
        engine().log().Info("hold");
        Tap();
    }
    if (edges.untap) {
        Untap();
    }
}

void InputReader::HandleSwipe() {
    if (swipe.ListenerCount() == 0) {
        return;
    }
    DIRECTIONS direction = swipeDetector ? swipeDetector->DetectSwipe() : DIRECTIONS::NONE;
    if (direction == DIRECTIONS::NONE) {
        direction = KeySwipe(*engine().System<engine::Input>());
    }
    // Raised even when the direction is NONE, so listeners are called each frame and must expect
    // it.
    swipe.Raise(direction);
}

void InputReader::Tap() {
    engine().log().Info("Type event");
    tapEvent.Raise();
}

void InputReader::Untap() {
    untapEvent.Raise();
}

}  // namespace player
