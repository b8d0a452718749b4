// How the runner looks: its model shown or hidden, the animator's running parameters, one-shot
// effects.
#include "player/PlayerMovement.hpp"

#include <vector>

#include "platform/animation/Animator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace player {

void PlayerMovement::Burst(engine::GameObject* effect) {
    if (effect != nullptr) {
        effect->SetActive(false);
        effect->SetActive(true);
    }
}

void PlayerMovement::SetModelVisible(bool visible) {
    if (!tomato) {
        return;
    }
    // The model is several shapes; all of them go and come back together.
    std::vector<engine::GameObject*> pending{tomato.Get()};
    while (!pending.empty()) {
        engine::GameObject* object = pending.back();
        pending.pop_back();
        for (engine::MeshRenderer* renderer : object->GetComponents<engine::MeshRenderer>()) {
            renderer->SetEnabled(visible);
        }
        pending.insert(pending.end(), object->Children().begin(), object->Children().end());
    }
}

void PlayerMovement::SetMovementDirection(int value) {
    if (animator) {
        animator->SetInteger("MovementDirection", value);
    }
}

// Hold mode never sets a direction, so the running look follows this parameter in both modes.
void PlayerMovement::SetRunning(bool running) {
    if (animator) {
        animator->SetInteger("Running", running ? 1 : 0);
    }
}

}  // namespace player
