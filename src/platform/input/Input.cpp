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

void Input::PollInput() {
    pointer_ = wantedPointer_;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        ButtonState& state = buttons_[i];
        state.down = wanted_[i] && !state.held;
        state.up = !wanted_[i] && state.held;
        state.held = wanted_[i];
    }
}

}  // namespace engine
