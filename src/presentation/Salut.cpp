/*
 * Switches on two objects a moment after the runner jumps into the pan. The event only starts a
 * timer; the objects and the reduced motion setting are read when it runs out.
 */
#include "presentation/Salut.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/services/Device.hpp"
#include "player/PlayerMovement.hpp"

namespace presentation {

void Salut::Reflect(engine::TypeBuilder<Salut>& type) {
    type.Field("leftSalut", &Salut::leftSalut)
        .Field("rightSalut", &Salut::rightSalut)
        .Field("delay", &Salut::delay)
        .Operation("ActivateSalut", &Salut::ActivateSalut)
        .Operation("TurnOn", &Salut::TurnOn);
}

void Salut::Start() {
    if (auto* runner = engine().FindFirst<player::PlayerMovement>()) {
        runner->jumpedIntoPanEvent.Subscribe(*this, [this] { ActivateSalut(); });
    }
}

void Salut::ActivateSalut() {
    // The call is by name, so the string has to match the operation that Reflect registers.
    Invoke("TurnOn", delay);
}

void Salut::TurnOn() {
    // A player who asked for less motion gets the win without the confetti storm.
    if (engine().device().ReducedMotion()) {
        return;
    }
    if (engine::GameObject* left = leftSalut.Get()) {
        left->SetActive(true);
    }
    if (engine::GameObject* right = rightSalut.Get()) {
        right->SetActive(true);
    }
}

}  // namespace presentation
