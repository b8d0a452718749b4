#pragma once

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"
#include "player/PlayerMovement.hpp"

namespace ui {

// The how-to-play overlay of a stage visit, in the run's input mode: its "Hand" child swipes to
// and fro in swipe mode and presses and holds in hold mode, over a "Caption" child that says so.
// The first road block the runner passes removes it.
class Tutorial : public engine::Component {
public:
    void Start() override;
    void Update() override;

    void HideTutorial();

private:
    engine::Ref<player::PlayerMovement> player_;
    engine::EventToken blockGoneToken_;
    engine::Ref<engine::GameObject> hand_;
    bool holdMode_ = false;
    float elapsed_ = 0.0F;
};

}  // namespace ui
