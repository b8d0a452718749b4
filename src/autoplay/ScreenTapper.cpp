// The soak's finger on the screens: taps, closed ads and patient waits.
#include "autoplay/ScreenTapper.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "platform/services/SimulatedAdsService.hpp"
#include "platform/ui/AdPlaceholders.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"

namespace autoplay {

namespace {

// Long enough for any screen, countdown or ad to come and go; a wait beyond it is a fault.
constexpr int kPatienceFrames = 60 * 30;

}  // namespace

bool Pressable(const engine::Button* button) {
    return button != nullptr && button->gameObject().ActiveInHierarchy() && button->Enabled() &&
           button->interactable;
}

// Takes two frames, one with the button held and one with it let go, so the game sees both edges
// of the press. An object without a RectTransform has no place to tap: nothing happens and no
// frame passes.
void ScreenTapper::Tap(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    engine::Input& input = *runtime_.engine().System<engine::Input>();
    input.SetPointerPosition(rect->ScreenRect().position + rect->ScreenRect().size * 0.5F);
    input.SetButtonHeld(engine::PointerButton::Primary, true);
    runtime_.Step();
    input.SetButtonHeld(engine::PointerButton::Primary, false);
    runtime_.Step();
}

// The limit counts passes, not frames: a pass that taps takes two frames, one that waits takes
// one. While the close button is not pressable yet, stepping lets the ad run on.
void ScreenTapper::CloseAds() {
    const auto* placeholders = runtime_.engine().System<engine::AdPlaceholders>();
    const engine::SimulatedAdsService& ads = runtime_.core().ads();
    for (int frame = 0; ads.Showing() && frame < kPatienceFrames; ++frame) {
        if (placeholders != nullptr && Pressable(placeholders->CloseButton())) {
            Tap(placeholders->CloseButton()->gameObject());
            ++adsClosed_;
        } else {
            runtime_.Step();
        }
    }
}

bool ScreenTapper::StepUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < kPatienceFrames; ++frame) {
        // Ads go first, so that `done` is asked about the screen behind them. It is asked before
        // the step, so a condition that already holds returns without a further frame, and
        // whatever it captured still describes the current frame when the caller taps.
        CloseAds();
        if (done()) {
            return true;
        }
        runtime_.Step();
    }
    return false;
}

}  // namespace autoplay
