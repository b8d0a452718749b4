#include "platform/input/Input.hpp"

#include <algorithm>

namespace engine {

bool Input::AnyButtonDown() const {
    return std::any_of(buttons_.begin(), buttons_.end(),
                       [](const ButtonState& state) { return state.down; });
}

std::string Input::BuildPlatformName() {
#if defined(__ANDROID__)
    return "android";
#elif defined(_WIN32)
    return "windows";
#elif defined(__APPLE__)
    return "macos";
#else
    return "linux";
#endif
}

void Input::SetScreenSize(Vector2Int pixels) {
    // A minimised window reports zero; keep one pixel so screen maths stays finite.
    screenSize_ = glm::max(pixels, Vector2Int(1));
}

void Input::SetTouch(std::int64_t fingerId, Vector2 pixels) {
    for (Finger& finger : fingers_) {
        if (finger.id == fingerId && !finger.ended) {
            finger.position = pixels;
            return;
        }
    }
    fingers_.push_back({fingerId, pixels, pixels});
}

void Input::EndTouch(std::int64_t fingerId, bool canceled) {
    for (Finger& finger : fingers_) {
        if (finger.id == fingerId && !finger.ended) {
            finger.ended = true;
            finger.canceled = canceled;
        }
    }
}

void Input::PollTouches() {
    touches_.clear();
    for (Finger& finger : fingers_) {
        TouchPhase phase = TouchPhase::Began;
        if (!finger.reported) {
            finger.reported = true;
        } else if (finger.ended) {
            phase = finger.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            finger.gone = true;
        } else {
            phase = finger.position == finger.reportedPosition ? TouchPhase::Stationary
                                                               : TouchPhase::Moved;
        }
        finger.reportedPosition = finger.position;
        touches_.push_back({finger.id, finger.position, phase});
    }
    std::erase_if(fingers_, [](const Finger& finger) { return finger.gone; });
}

void Input::PollInput() {
    PollTouches();
    pointer_ = wantedPointer_;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        ButtonState& state = buttons_[i];
        state.down = wanted_[i] && !state.held;
        state.up = !wanted_[i] && state.held;
        state.held = wanted_[i];
    }
}

}  // namespace engine
