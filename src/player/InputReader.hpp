#pragma once

#include "levelgen/Directions.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/data/Reflection.hpp"
#include "session/InputTypes.hpp"

namespace player {

using session::InputTypes;

// Turns the frame's pointer input into the runner's input events in the active input mode.
class InputReader : public engine::Component {
public:
    engine::Event<> tapEvent;
    engine::Event<> untapEvent;
    engine::Event<levelgen::DIRECTIONS> swipe;
    InputTypes inputType = InputTypes::SWIPE;

    void InputType(InputTypes type) { inputType = type; }
};

}  // namespace player
