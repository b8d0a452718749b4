// The landing in the pan: the runner turns, jumps and glides in, and announces that the stage is
// won.
#include "player/PlayerMovement.hpp"

#include <vector>

#include "platform/animation/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"

namespace player {

namespace {

// The runner glides into the pan at this speed.
constexpr float kPanSpeed = 3.0F;

}  // namespace

void PlayerMovement::Finish() {
    finished_ = true;
    panPassedWhileDead_ = nullptr;
    finishEvent.Raise();
    StopMovement();
    const engine::Vector3 panPoint = turnPositions.empty()
                                         ? transform().Position()
                                         : turnPositions[static_cast<std::size_t>(curTurn)];
    if (!engine::SamePoint(panPoint, transform().Position())) {
        transform().LookAt(panPoint);
    }
    transform().Rotate({0.0F, 90.0F, 0.0F});
    const std::vector<engine::GameObject*> children = gameObject().Children();
    if (children.size() > 1) {
        children[1]->SetActive(false);
    }
    if (!children.empty()) {
        children[0]->SetParent(nullptr, true);
    }
    speed = kPanSpeed;
    if (animator) {
        animator->SetTrigger("Jump");
    }
    jumpedIntoPanEvent.Raise();
}

}  // namespace player
