#include "platform/runtime/InputTape.hpp"

#include <ostream>

#include "platform/input/Input.hpp"

namespace engine {

void InputTape::Replay(std::vector<RecordedFrame> frames, Input& input) {
    if (!frames.empty()) {
        input.SetScreenSize(frames.front().input.screenSize);
    }
    replay_ = std::move(frames);
}

std::optional<float> InputTape::BeginFrame(Input& input, float delta) {
    delta_ = delta;
    if (replay_) {
        const auto index = static_cast<std::size_t>(frame_);
        if (index >= replay_->size()) {
            return std::nullopt;
        }
        delta_ = (*replay_)[index].delta;
        input.Feed((*replay_)[index].input);
    }
    return delta_;
}

void InputTape::EndFrame(const Input& input) {
    // Flushed every frame, so a run that ends in a crash keeps every frame before it.
    if (recording_ != nullptr) {
        *recording_ << RecordedFrameLine({frame_, delta_, input.Frame()}) << '\n' << std::flush;
    }
    ++frame_;
}

}  // namespace engine
