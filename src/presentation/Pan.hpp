#pragma once

#include "platform/animation/Animator.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"

namespace presentation {

// The goal pan's celebration: when the runner lands in it, the pan's and the shadow's
// animations start and the smile rises out of the pan.
class Pan : public engine::Component {
public:
    engine::Ref<engine::GameObject> smile;
    float heightToMove = 0.0F;
    float timeToMove = 0.0F;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animator> shadow;

    static void Reflect(engine::TypeBuilder<Pan>& type);

    void Start() override;
    void EndAnimation();
    engine::Sequence MoveSmile();
};

}  // namespace presentation
