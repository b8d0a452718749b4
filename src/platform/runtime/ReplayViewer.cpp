/*
 * Turns viewer commands into a number of recorded frames per pass of the window. Command() only
 * notes what was asked, as a pause flag, a step due, a speed index, a target or a rewind, and
 * returns the line to log. FramesThisPass() then acts on those notes once per pass: a target comes
 * first, then a pause, then the speed. A jump back leaves through TakeRewind(), as the caller has
 * to restart the game for it.
 */
#include "platform/runtime/ReplayViewer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// A jump plays this many frames in one pass of the window at most, so the window still answers.
constexpr std::int64_t kJumpFramesPerPass = 600;

std::string SpeedText(double speed) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%g", speed);
    return std::string(text.data()) + "x";
}

}  // namespace

std::optional<std::string> ReplayViewer::Command(ViewerCommand command, std::int64_t frameNow,
                                                 const std::string& digits) {
    switch (command) {
        case ViewerCommand::PauseOrPlay:
            paused_ = !paused_;
            // Drops the fraction of a frame saved up at a slow speed, so play resumes on a full
            // count.
            due_ = 0.0;
            return paused_ ? "replay: paused at frame " + std::to_string(frameNow)
                           : "replay: playing at " + SpeedText(Speed());
        case ViewerCommand::StepOne:
            if (!paused_) {
                return std::nullopt;
            }
            stepDue_ = true;
            return "replay: frame " + std::to_string(frameNow + 1);
        case ViewerCommand::Slower:
        case ViewerCommand::Faster: {
            const std::size_t was = speed_;
            if (command == ViewerCommand::Slower && speed_ > 0) {
                --speed_;
            } else if (command == ViewerCommand::Faster && speed_ + 1 < kSpeeds.size()) {
                ++speed_;
            }
            return speed_ == was ? std::nullopt
                                 : std::optional<std::string>("replay: " + SpeedText(Speed()));
        }
        case ViewerCommand::Jump: {
            std::int64_t frame = 0;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), frame);
            // Rejects an empty entry, a number too large for 64 bits and trailing characters, and
            // leaves the state unchanged.
            if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
                return "replay: type a frame number, then Enter, to jump there";
            }
            frame = std::min(frame, std::max<std::int64_t>(length_ - 1, 0));
            if (frame < frameNow) {
                rewind_ = frame;
                return "replay: from the start to frame " + std::to_string(frame);
            }
            target_ = frame;
            return "replay: on to frame " + std::to_string(frame);
        }
    }
    return std::nullopt;
}

int ReplayViewer::FramesThisPass(std::int64_t frameNow) {
    // A jump from frame 0 to 1500 returns 600, 600 and 300; the next call finds the target
    // reached, clears it and pauses.
    if (target_) {
        if (frameNow < *target_) {
            return static_cast<int>(
                std::min<std::int64_t>(*target_ - frameNow, kJumpFramesPerPass));
        }
        target_.reset();
        paused_ = true;
    }
    if (paused_) {
        const bool step = stepDue_;
        stepDue_ = false;
        return step ? 1 : 0;
    }
    // Carries the fraction between passes: 0.25x returns 0, 0, 0, 1, and 4x returns 4 each time.
    due_ += Speed();
    const double frames = std::floor(due_);
    due_ -= frames;
    return static_cast<int>(frames);
}

std::optional<std::int64_t> ReplayViewer::TakeRewind() {
    const auto rewind = rewind_;
    rewind_.reset();
    return rewind;
}

}  // namespace engine
