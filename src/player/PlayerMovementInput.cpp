// What the player's taps, holds and swipes do to the runner: the speed ramps of hold mode and
// the run of one segment in swipe mode.
#include "player/PlayerMovement.hpp"

#include "platform/core/Engine.hpp"
#include "platform/services/Log.hpp"

namespace player {

namespace {

using levelgen::DIRECTIONS;

// A swipe run starts at swipeSpeed and gains this factor over its first second.
constexpr float kSwipeAcceleration = 1.7F;
constexpr float kSwipeRampSeconds = 1.0F;

}  // namespace

void PlayerMovement::StartTap() {
    engine().log().Info("Нажали");
    held_ = true;
    // A dead runner waits for the player to continue; a finished one glides into the pan.
    if ((dead && !continuing_) || finished_) {
        return;
    }
    Movement(1);
}

void PlayerMovement::StopTap() {
    held_ = false;
    if ((dead && !continuing_) || finished_) {
        return;
    }
    Movement(0);
}

void PlayerMovement::Movement(int startOrEnd) {
    if (coroutine) {
        StopSequence(coroutine);
        coroutine = {};
    }
    coroutine = startOrEnd == 1 ? StartSequence(ChangeSpeed(speed, maxSpeed, timeToSpeedUp))
                                : StartSequence(ChangeSpeed(speed, 0.0F, timeToSpeedDown));
}

engine::Sequence PlayerMovement::ChangeSpeed(float start, float end, float time) {
    float elapsed = 0.0F;
    while (elapsed < time) {
        speed = engine::Lerp(start, end, elapsed / time);
        elapsed += engine().time().DeltaTime();
        co_await engine::NextFrame{};
    }
    if (end == 0.0F) {
        speed = 0.0F;
    }
}

void PlayerMovement::Swipe(DIRECTIONS direction) {
    if (dead || finished_ || (direction != DIRECTIONS::RIGHT && direction != DIRECTIONS::LEFT) ||
        coroutine || turnPositions.empty()) {
        return;
    }
    const engine::Vector3 target = turnPositions[static_cast<std::size_t>(curTurn)];
    const engine::Vector3 pos = transform().Position();
    if (target.x == pos.x) {
        return;
    }
    coroutine =
        StartSequence(ChangeSpeed(swipeSpeed, swipeSpeed * kSwipeAcceleration, kSwipeRampSeconds));
    if (curTurn == static_cast<int>(turnPositions.size()) - 1) {
        lastRunEvent.Raise(target);
    }
    SetRunning(true);
    if (target.x < pos.x) {
        SetMovementDirection(target.z < pos.z ? 3 : 4);
    } else {
        SetMovementDirection(target.z < pos.z ? 2 : 1);
    }
    last2swipes.x = last2swipes.y;
    last2swipes.y = static_cast<float>(engine().time().GameTime());
    swipedEvent.Raise();
}

void PlayerMovement::StopMovement() {
    if (coroutine) {
        StopSequence(coroutine);
        coroutine = {};
    }
    SetMovementDirection(0);
    SetRunning(false);
    speed = 0.0F;
}

}  // namespace player
