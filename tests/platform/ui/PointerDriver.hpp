#pragma once

#include "TestGame.hpp"
#include "platform/ui/UiSystem.hpp"

namespace testing_support {

// Presses, holds, moves and releases the UI's pointer frame by frame; each call runs one frame.
class PointerDriver {
public:
    explicit PointerDriver(TestGame& game) : game_(game) {
        game_.runtime().ui().SetPointerSource([this] { return state_; });
    }
    ~PointerDriver() { game_.runtime().ui().SetPointerSource({}); }
    PointerDriver(const PointerDriver&) = delete;
    PointerDriver& operator=(const PointerDriver&) = delete;

    void Press(glm::vec2 at) { Frame(at, true, true, false); }
    void Hold(glm::vec2 at) { Frame(at, false, true, false); }
    void Release(glm::vec2 at) { Frame(at, false, false, true); }
    void Click(glm::vec2 at) {
        Press(at);
        Release(at);
    }

private:
    void Frame(glm::vec2 at, bool down, bool held, bool up) {
        state_ = {at, down, held, up};
        game_.Step();
        state_.down = false;
        state_.up = false;
    }

    TestGame& game_;
    engine::UiPointer state_;
};

}  // namespace testing_support
