#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "session/LevelParts.hpp"

namespace ui {

// The screen shown after a death. On the first death of a visit past half of the road it
// offers to continue in place (a rewarded advertisement) against a countdown that reloads the
// stage, with a replay button appearing after a while; otherwise it offers a restart only.
class LoseScreen : public engine::Component, public session::LoseScreenControls {
public:
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> replayButton;
    engine::Ref<engine::Button> tapToRestart;
    engine::Ref<engine::Text> levelNumber;
    engine::Ref<engine::Image> timeLeftForContinueDiagram;
    float timeToWaitForContinue = 0.0F;
    float timeToWaitForReplay = 0.0F;
    std::vector<engine::Ref<engine::GameObject>> activateOnStart;
    std::vector<engine::Ref<engine::GameObject>> activateOnFirstDeath;
    bool firstDeath = true;

    static void Reflect(engine::TypeBuilder<LoseScreen>& type);

    void Start() override;
    void OnDisable() override;
    void ShowLoseScreen() override;
    void HideLoseScreen() override;
    void ShowContinueButton(bool flag);
    void ShowReplayButton();
    void HideReplayButton();
    engine::Sequence TimeLeftAnimation();

    void DumpState(nlohmann::json& out) const override;

private:
    void SetBackdrop(bool shown);
    static void SetActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active);
    static void SetButtonActive(const engine::Ref<engine::Button>& button, bool active);
    void ReloadLevel();

    bool restartWired_ = false;
};

}  // namespace ui
