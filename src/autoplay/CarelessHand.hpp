#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/core/MathUtil.hpp"
#include "random/Random.hpp"

namespace engine {
class Engine;
}

namespace autoplay {

// A careless player's hand: from a seed, taps, double taps, swipes, holds, two-finger presses
// and key presses at random moments, about half of them on a button the screen shows and the
// rest anywhere on the screen. It works the devices the way a player does, so a recording of
// the run replays it.
class CarelessHand {
public:
    explicit CarelessHand(std::uint64_t seed);

    // Before a frame: sets what the pointer, the fingers and the keys do in it.
    void Move(engine::Engine& engine);

private:
    // What the hand does in one frame.
    struct Pose {
        engine::Vector2 pointer{0.0F};
        bool pressed = false;
        std::optional<engine::Vector2> finger;
        std::optional<engine::Vector2> secondFinger;
        int keys = 0;  // bit per engine::Key
    };

    void PlanGesture(engine::Engine& engine);
    engine::Vector2 Target(engine::Engine& engine);
    // The pointer pressed, or a finger down, at a place.
    static Pose Pressed(engine::Vector2 at, bool withFinger);
    void Lift(engine::Vector2 at);
    void Tap(engine::Vector2 at, bool withFinger);
    void Wait(int frames);
    int DrawKey();

    engine::Random random_;
    std::deque<Pose> planned_;
    Pose last_;
    std::int64_t fingerId_ = 0;
};

}  // namespace autoplay
