#pragma once

#include <glm/vec2.hpp>

#include "TestGame.hpp"

namespace testing_support {

// Presses, holds and releases the primary pointer through the game's Input, one frame per call.
class PointerDriver {
public:
    explicit PointerDriver(TestGame& game) : game_(game) {}

    void Press(glm::vec2 at) { Frame(at, true); }
    void Hold(glm::vec2 at) { Frame(at, true); }
    void Release(glm::vec2 at) { Frame(at, false); }
    void Click(glm::vec2 at) {
        Press(at);
        Release(at);
    }

private:
    void Frame(glm::vec2 at, bool held) {
        game_.MovePointer(at.x, at.y);
        held ? game_.PressPointer() : game_.ReleasePointer();
        game_.Step();
    }

    TestGame& game_;
};

}  // namespace testing_support
