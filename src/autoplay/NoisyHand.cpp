#include "autoplay/NoisyHand.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace autoplay {

NoisyHand::NoisyHand(const Skill& skill, Mode mode, std::uint64_t seed, float frameMs)
    : skill_(skill), mode_(mode), random_(seed), frameMs_(frameMs) {}

// Box-Muller on the game's own generator, so an error is the same number on every compiler.
double NoisyHand::Error() {
    const double first = std::max(static_cast<double>(random_.Value()), 1e-12);
    const double second = static_cast<double>(random_.Value());
    return skill_.sigmaMs * std::sqrt(-2.0 * std::log(first)) *
           std::cos(2.0 * std::numbers::pi * second);
}

int NoisyHand::Frames(double ms) const {
    return static_cast<int>(std::lround(ms / frameMs_));
}

int NoisyHand::PressFrame(const SegmentWindow& window) {
    // Nothing on the segment: the player goes as soon as they can, and any timing does.
    const SegmentAsk ask = AskOf(window, mode_);
    return Frames(std::max(AimMs(ask, skill_) + Error(), FloorMs(ask, skill_)));
}

int NoisyHand::ReleaseShift(const std::optional<SegmentWindow::Release>& window) {
    SegmentAsk ask;
    if (window) {
        ask.release =
            SafeWindow{static_cast<double>(window->fromMs), static_cast<double>(window->toMs)};
        ask.roundFromMs = window->roundFromMs;
    }
    return Frames(ReleaseAimMs(ask) + Error());
}

}  // namespace autoplay
