#pragma once

#include <cstdint>

#include "autoplay/Bot.hpp"
#include "autoplay/PlayerModel.hpp"
#include "random/Random.hpp"

namespace autoplay {

// A hand with a player's timing error: it aims where the player model says a player aims, and
// misses by a normal error of the skill's spread, never acting sooner than the skill's floor. In
// hold mode it lets go where the model says a player does, with the same error.
// The same seed gives the same errors.
class NoisyHand : public Hand {
public:
    NoisyHand(const Skill& skill, Mode mode, std::uint64_t seed, float frameMs);

    int PressFrame(const SegmentWindow& window) override;
    int ReleaseShift(const std::optional<SegmentWindow::Release>& window) override;

private:
    double Error();
    int Frames(double ms) const;

    Skill skill_;
    Mode mode_;
    engine::Random random_;
    double frameMs_;
};

}  // namespace autoplay
