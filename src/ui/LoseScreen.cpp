/*
 * Runs the lose screen: it registers with the session at start, and ShowLoseScreen then picks
 * between a timed offer to continue and a plain restart. The offer starts two clocks, a countdown
 * sequence that ends in a reload and a delayed call that reveals the replay button. HideLoseScreen
 * has to stop both, or a player who continued would still be sent back. The session is looked up
 * again at each use, and without one a reload request does nothing.
 */
#include "ui/LoseScreen.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"
#include "session/ScenesSharedInfo.hpp"
#include "ui/RewardedVideo.hpp"
#include "ui/StageCompletion.hpp"

namespace ui {

using session::ScenesSharedInfo;

namespace {

// More than half of the road: the percent counts in tens, so the offer starts at 60.
constexpr int kContinuePercent = 50;

}  // namespace

// The name "ShowReplayButton" is also the string given to Invoke, IsInvoking and CancelInvoke
// below, so change them together.
void LoseScreen::Reflect(engine::TypeBuilder<LoseScreen>& type) {
    type.Field("continueButton", &LoseScreen::continueButton)
        .Field("replayButton", &LoseScreen::replayButton)
        .Field("tapToRestart", &LoseScreen::tapToRestart)
        .Field("levelNumber", &LoseScreen::levelNumber)
        .Field("timeLeftForContinueDiagram", &LoseScreen::timeLeftForContinueDiagram)
        .Field("timeToWaitForContinue", &LoseScreen::timeToWaitForContinue)
        .Field("timeToWaitForReplay", &LoseScreen::timeToWaitForReplay)
        .Field("activateOnStart", &LoseScreen::activateOnStart)
        .Field("activateOnFirstDeath", &LoseScreen::activateOnFirstDeath)
        .Operation("ShowLoseScreen", &LoseScreen::ShowLoseScreen)
        .Operation("HideLoseScreen", &LoseScreen::HideLoseScreen)
        .Operation("ShowReplayButton", &LoseScreen::ShowReplayButton)
        .Operation("HideReplayButton", &LoseScreen::HideReplayButton);
}

void LoseScreen::Start() {
    if (ScenesSharedInfo* session = ScenesSharedInfo::instance.Get()) {
        session->loseScreen.Set(*this, *this);
    } else {
        engine().log().Warning(gameObject().Path() +
                               ": LoseScreen: no session to register with; it is never shown");
    }
    // One press does three things: the session respawns the runner, the screen closes and stops
    // its countdown, and the video starts.
    if (engine::Button* button = continueButton.Get()) {
        button->clicked.Subscribe(*this, [] {
            if (ScenesSharedInfo* session = ScenesSharedInfo::instance.Get()) {
                session->Respawn();
            }
        });
        button->clicked.Subscribe(*this, [this] { HideLoseScreen(); });
        button->clicked.Subscribe(*this, [this] { StartRewardedVideo(engine()); });
    }
    if (engine::Button* button = replayButton.Get()) {
        button->clicked.Subscribe(*this, [this] { ReloadLevel(); });
    }
    if (engine::Text* label = levelNumber.Get()) {
        label->text = "LEVEL " + std::to_string(engine().prefs().GetInt("Level", 0));
    }
}

// Stopping the sequences keeps the countdown from reloading the level once the screen is disabled.
// The two buttons are switched off so that the next showing starts without them.
void LoseScreen::OnDisable() {
    StopAllSequences();
    SetButtonActive(continueButton, false);
    SetButtonActive(replayButton, false);
}

void LoseScreen::ShowLoseScreen() {
    SetBackdrop(true);
    SetActive(activateOnStart, true);
    // An earlier countdown may have left the ring partly empty, so it is filled again.
    if (engine::Image* diagram = timeLeftForContinueDiagram.Get()) {
        diagram->fillAmount = 1.0F;
    }
    // The flag is cleared only when the offer is made. A death at 50 percent or less leaves it
    // set, so a later death at 60 in the same visit still gets the offer; after that the screen
    // offers a restart only.
    if (firstDeath && StageCompletionPercent(engine()) > kContinuePercent) {
        SetActive(activateOnFirstDeath, true);
        firstDeath = false;
        StartSequence(TimeLeftAnimation());
        ShowContinueButton(true);
        engine().analytics().DesignEvent("Show continue option");
        Invoke("ShowReplayButton", timeToWaitForReplay);
        return;
    }
    if (engine::Button* restart = tapToRestart.Get()) {
        // One listener however often the screen is shown in a visit.
        if (!restartWired_) {
            restart->clicked.Subscribe(*this, [this] { ReloadLevel(); });
            restartWired_ = true;
        }
        restart->gameObject().SetActive(true);
    }
}

void LoseScreen::HideLoseScreen() {
    SetBackdrop(false);
    SetActive(activateOnStart, false);
    SetActive(activateOnFirstDeath, false);
    ShowContinueButton(false);
    StopAllSequences();
    engine().log().Info("hide replay");
    // A replay button still waiting for its delay would otherwise appear after the screen has
    // closed.
    if (IsInvoking("ShowReplayButton")) {
        CancelInvoke("ShowReplayButton");
    }
    HideReplayButton();
}

// The button is shown even when no video can play, but then it can't be pressed.
void LoseScreen::ShowContinueButton(bool flag) {
    engine::Button* button = continueButton.Get();
    if (button == nullptr) {
        return;
    }
    button->gameObject().SetActive(flag);
    if (!RewardedVideoCanPlay(engine())) {
        button->interactable = false;
    }
}

void LoseScreen::ShowReplayButton() {
    SetButtonActive(replayButton, true);
}

void LoseScreen::HideReplayButton() {
    SetButtonActive(replayButton, false);
}

// The test comes before the step, so the reload falls one frame after the countdown ran out.
engine::Sequence LoseScreen::TimeLeftAnimation() {
    float elapsed = 0.0F;
    // With a wait of 0 the body never runs, so nothing is divided by zero and the reload follows
    // directly.
    while (elapsed < timeToWaitForContinue) {
        elapsed += engine().time().FrameDeltaTime();
        if (engine::Image* diagram = timeLeftForContinueDiagram.Get()) {
            // With a wait of 5 seconds, 1 second elapsed leaves the ring at 0.8. The last step can
            // overshoot the wait, and the clamp keeps the fill from going below 0.
            diagram->fillAmount = std::clamp(1.0F - elapsed / timeToWaitForContinue, 0.0F, 1.0F);
        }
        co_await engine::NextFrame();
    }
    // Reached only when the time runs out, since HideLoseScreen and OnDisable stop the sequence
    // before this point.
    ReloadLevel();
}

void LoseScreen::ReloadLevel() {
    if (ScenesSharedInfo* session = ScenesSharedInfo::instance.Get()) {
        session->ReloadLevel();
    }
}

// Switches only the picture on this object; the object itself stays active.
void LoseScreen::SetBackdrop(bool shown) {
    if (auto* backdrop = gameObject().GetComponent<engine::Image>()) {
        backdrop->SetEnabled(shown);
    }
}

void LoseScreen::SetActive(const std::vector<engine::Ref<engine::GameObject>>& objects,
                           bool active) {
    // Empty slots in the list are skipped.
    for (const engine::Ref<engine::GameObject>& object : objects) {
        if (engine::GameObject* target = object.Get()) {
            target->SetActive(active);
        }
    }
}

void LoseScreen::SetButtonActive(const engine::Ref<engine::Button>& button, bool active) {
    if (engine::Button* target = button.Get()) {
        target->gameObject().SetActive(active);
    }
}

void LoseScreen::DumpState(nlohmann::json& out) const {
    out["firstDeath"] = firstDeath;
}

}  // namespace ui
