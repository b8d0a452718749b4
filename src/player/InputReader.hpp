#pragma once

#include "levelgen/Directions.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"
#include "player/SwipeDetector.hpp"
#include "session/InputTypes.hpp"
#include "session/LevelParts.hpp"

namespace player {

using session::InputTypes;

// Turns the frame's pointer, finger and key input into the runner's input events in the active
// input mode: taps and releases when holding, one swipe result per frame when swiping.
class InputReader : public engine::Component, public session::InputModeControls {
public:
    engine::Event<> tapEvent;
    engine::Event<> untapEvent;
    engine::Event<levelgen::DIRECTIONS> swipe;
    InputTypes inputType = InputTypes::SWIPE;
    engine::Ref<SwipeDetector> swipeDetector;

    static void Reflect(engine::TypeBuilder<InputReader>& type);

    void InputType(InputTypes type) override { inputType = type; }

    // Registers with the session, which hands the run's input mode over when the level is built.
    void Awake() override;
    void Start() override;
    void Update() override;

    // Any mode other than SWIPE and HOLD reads nothing.
    void HandleInput();
    void HandleHold();
    // Only while something listens to swipe: without a listener the gesture must not advance.
    void HandleSwipe();
    void Tap();
    void Untap();
};

}  // namespace player
