/*
 * Shows the win banner and the continue control when the runner jumps into the pan, then reports
 * the finished stage to the session once. The control and the back button both lead to
 * TapToContinue, and reported_ makes sure that only the first of them counts. Back is accepted
 * only while the control is active, so it can't finish a stage that hasn't been won.
 */
#include "ui/WinScreen.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/services/Log.hpp"
#include "platform/ui/Button.hpp"
#include "player/PlayerMovement.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace ui {

namespace {

constexpr float kPopSeconds = 0.45F;

}  // namespace

void WinScreen::Reflect(engine::TypeBuilder<WinScreen>& type) {
    type.Field("winAnimation", &WinScreen::winAnimation)
        .Field("tapToContinue", &WinScreen::tapToContinue)
        .Operation("LevelComplete", &WinScreen::LevelComplete)
        .Operation("TapToContinue", &WinScreen::TapToContinue);
}

void WinScreen::Start() {
    if (auto* runner = engine().FindFirst<player::PlayerMovement>()) {
        runner->jumpedIntoPanEvent.Subscribe(*this, [this] { LevelComplete(); });
    }
    if (!tapToContinue) {
        engine().log().Error(gameObject().Path() + ": WinScreen: no tapToContinue control");
        return;
    }
    if (auto* button = tapToContinue->GetComponent<engine::Button>()) {
        button->clicked.Subscribe(*this, [this] { TapToContinue(); });
    } else {
        engine().log().Error(tapToContinue->Path() + ": WinScreen: tapToContinue is no button");
    }
}

void WinScreen::OnEnable() {
    back_.Attach(engine(), engine::BackButton::Layer::Dialog, [this] {
        // Returning false declines the press: the win was already reported, or there is no active
        // control to stand in for.
        if (reported_ || !tapToContinue || !tapToContinue->ActiveSelf()) {
            return false;
        }
        TapToContinue();
        return true;
    });
}

void WinScreen::LevelComplete() {
    if (winAnimation) {
        winAnimation->SetActive(true);
        StartSequence(PopIn(winAnimation));
    }
    if (tapToContinue) {
        tapToContinue->SetActive(true);
    }
}

void WinScreen::TapToContinue() {
    if (reported_) {
        return;
    }
    // Set before Finish is called, so a second tap or a back press can't finish the stage twice.
    reported_ = true;
    if (tapToContinue) {
        if (auto* button = tapToContinue->GetComponent<engine::Button>()) {
            button->interactable = false;
        }
    }
    if (auto* session = session::ScenesSharedInfo::instance.Get()) {
        // False marks a stage that was played through, not skipped.
        session->Finish(false);
    }
}

// The banner is taken by value because a coroutine keeps its own copy across frames, where a
// reference could outlive the caller's object.
engine::Sequence WinScreen::PopIn(engine::Ref<engine::GameObject> banner) {
    // The banner is tested again on each pass, since it may be destroyed while the sequence waits
    // for the next frame.
    for (float elapsed = 0.0F; elapsed < kPopSeconds && banner;
         elapsed += engine().time().DeltaTime()) {
        const float scale = engine::EaseOutBack(std::clamp(elapsed / kPopSeconds, 0.0F, 1.0F));
        banner->transform().SetLocalScale({scale, scale, 1.0F});
        co_await engine::NextFrame{};
    }
    if (banner) {
        // The loop stops before a frame at the full 0.45 seconds is drawn, so the exact final size
        // is set here.
        banner->transform().SetLocalScale({1.0F, 1.0F, 1.0F});
    }
}

}  // namespace ui
