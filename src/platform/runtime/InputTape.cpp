/*
 * Brackets each frame with BeginFrame and EndFrame, which share a frame counter and the delta in
 * use. The counter picks the replayed frame and numbers the recorded one, so the two calls must
 * alternate.
 */
#include "platform/runtime/InputTape.hpp"

#include <algorithm>
#include <ostream>

#include "platform/input/Input.hpp"

namespace engine {

void InputTape::Replay(std::vector<RecordedFrame> frames, Input& input) {
    if (!frames.empty()) {
        input.SetScreenSize(frames.front().input.screenSize);
    }
    // An empty list still counts as a replay, one that is over at the first frame.
    replay_ = std::move(frames);
}

std::int64_t InputTape::ReplayLength() const {
    return replay_ ? static_cast<std::int64_t>(replay_->size()) : 0;
}

std::optional<float> InputTape::BeginFrame(Input& input, float delta) {
    if (frame_ == 0) {
        const std::string header = RecordingHeaderLine(header_ ? header_() : RecordingHeader{});
        session_ = header + '\n';
        if (recording_ != nullptr) {
            Write(header);
        }
    }
    delta_ = delta;
    if (replay_) {
        const auto index = static_cast<std::size_t>(frame_);
        // The counter does not move here, so asking again gives the same answer.
        if (index >= replay_->size()) {
            return std::nullopt;
        }
        // Kept for EndFrame, so recording during a replay writes the replayed delta.
        delta_ = (*replay_)[index].delta;
        input.Feed((*replay_)[index].input);
    }
    return delta_;
}

void InputTape::EndFrame(const Input& input) {
    const RecordedFrame frame{frame_, delta_, input.Frame()};
    if (recording_ != nullptr) {
        if (const auto line = writer_.Line(frame)) {
            Write(*line);
        }
    }
    // A bug report replays at most three hours: a longer session keeps its first three.
    if (frame_ < kLongestRecording) {
        if (const auto line = sessionWriter_.Line(frame)) {
            session_ += *line + '\n';
        }
    }
    ++frame_;
}

void InputTape::EndRecording() {
    if (recording_ != nullptr) {
        // The count includes frames for which the writer gave no line.
        Write(CompactWriter::EndLine(frame_));
        recording_ = nullptr;
    }
}

std::string InputTape::SessionRecording() const {
    // The end line goes on the returned copy, so the session can keep growing; its count is capped
    // like the frames kept.
    return session_ + CompactWriter::EndLine(std::min(frame_, kLongestRecording)) + '\n';
}

void InputTape::Write(const std::string& line) {
    // Flushed every line, so a run that ends in a crash keeps every frame before it.
    *recording_ << line << '\n' << std::flush;
}

}  // namespace engine
