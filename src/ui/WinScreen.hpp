#pragma once

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/input/BackButton.hpp"

namespace ui {

// The screen shown when the runner lands in the pan: the win animation and a full-screen
// tap-to-continue button whose first tap reports the finished stage to the session.
class WinScreen : public engine::Component {
public:
    engine::Ref<engine::GameObject> winAnimation;
    engine::Ref<engine::GameObject> tapToContinue;

    static void Reflect(engine::TypeBuilder<WinScreen>& type);

    void Start() override;
    // While the screen is up, the back button carries on as the tap does: the won stage counts.
    void OnEnable() override;
    void OnDisable() override { back_.Detach(); }

    void LevelComplete();
    void TapToContinue();

private:
    // The banner of the win animation pops up to its size.
    engine::Sequence PopIn(engine::Ref<engine::GameObject> banner);

    // Every Finish advances the stage, so only the first tap of a visit counts.
    bool reported_ = false;
    engine::BackHook back_;
};

}  // namespace ui
