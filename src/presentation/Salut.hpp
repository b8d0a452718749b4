#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"

namespace presentation {

// The salute that celebrates a stage won in the pan: two objects (confetti cannons in the
// shipped scene) switched on together a moment after the finish.
class Salut : public engine::Component {
public:
    engine::Ref<engine::GameObject> leftSalut;
    engine::Ref<engine::GameObject> rightSalut;
    float delay = 0.5F;

    static void Reflect(engine::TypeBuilder<Salut>& type);

    // Listens for the runner's jump into the pan.
    void Start() override;

    void ActivateSalut();
    void TurnOn();
};

}  // namespace presentation
