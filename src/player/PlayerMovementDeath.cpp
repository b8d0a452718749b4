// A death and the continue after it.
#include "player/PlayerMovement.hpp"

#include <string>

#include "platform/core/Engine.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/services/Device.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace player {

namespace {

// A continued runner catches up at this multiple of swipeSpeed.
constexpr float kRespawnSpeedFactor = 2.0F;
constexpr float kDeathEventDelay = 0.75F;
constexpr int kDeathVibrationMs = 75;

}  // namespace

void PlayerMovement::Death() {
    if (const std::size_t listeners = deathEvent.ListenerCount(); listeners > 0) {
        engine().log().Info(gameObject().Path() +
                            ": deathEvent listeners: " + std::to_string(listeners));
    }
    // This sequence is not kept in coroutine, so the StopMovement call below, which stops only
    // that one, leaves the delayed event running.
    StartSequence(DelayedDeathEvent(kDeathEventDelay));
    StopMovement();
    if (session::ScenesSharedInfo* session = session::ScenesSharedInfo::instance.Get()) {
        session->Death();
    }
    // From here taps only record held_ until Respawn sets continuing_, and swipes are refused
    // until Revive clears dead.
    dead = true;
    continuing_ = false;
    Burst(deathAnimation.Get());
    SetModelVisible(false);
    if (sphere_) {
        // The sphere stays a trigger through the whole continue; Revive makes it solid again.
        sphere_->isTrigger = true;
    }
    if (engine().prefs().GetInt("Vibration", 0) == 1) {
        engine().device().Vibrate(kDeathVibrationMs);
    }
}

engine::Sequence PlayerMovement::DelayedDeathEvent(float delay) {
    co_await engine::WaitSeconds{delay};
    deathEvent.Raise();
}

// Starts the continue but leaves dead set: the runner moves on, visible, and ArriveAtTurnPoint
// calls Revive when it reaches the turn point. Until then its contacts are still handled as a dead
// runner's.
void PlayerMovement::Respawn() {
    if (!dead) {
        engine().log().Warning(gameObject().Path() +
                               ": Respawn of a runner that is alive; ignored");
        return;
    }
    continuing_ = true;
    SetModelVisible(true);
    // Set at once, without a ChangeSpeed ramp: a swipeSpeed of 4 gives 8.
    speed = kRespawnSpeedFactor * swipeSpeed;
    if (deathAnimation) {
        deathAnimation->SetActive(false);
    }
}

void PlayerMovement::Revive() {
    dead = false;
    continuing_ = false;
    SetModelVisible(true);
    if (sphere_) {
        sphere_->isTrigger = false;
    }
}

}  // namespace player
