/*
 * Animates a hand that shows how to play, and removes itself at the runner's first passed block.
 * Start settles the input mode once, sets the caption to match and subscribes to the runner;
 * Update then moves or scales the hand from a running clock. Without a runner the overlay stays up
 * and keeps animating.
 */
#include "ui/Tutorial.hpp"

#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/services/Log.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "player/InputReader.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace ui {

namespace {

constexpr float kSwipeSeconds = 1.2F;
constexpr float kSwipeReach = 220.0F;  // reference units either side of the centre
constexpr float kHoldSeconds = 1.6F;

}  // namespace

void Tutorial::Start() {
    // The session's mode comes first, then the input reader's; with neither, swipe is shown.
    if (const auto* session = session::ScenesSharedInfo::instance.Get()) {
        holdMode_ = session->inputType == session::InputTypes::HOLD;
    } else if (const auto* reader = engine().FindFirst<player::InputReader>()) {
        holdMode_ = reader->inputType == session::InputTypes::HOLD;
    }
    hand_ = gameObject().FindChild("Hand");
    if (auto* caption = gameObject().FindChild("Caption")) {
        if (auto* text = caption->GetComponent<engine::Text>()) {
            text->text = holdMode_ ? "Hold to run, let go to stop" : "Swipe to run to the turn";
        }
    }
    player_ = engine().FindFirst<player::PlayerMovement>();
    if (!player_) {
        engine().log().Error(gameObject().Path() + ": Tutorial: no PlayerMovement to follow");
        return;
    }
    blockGoneToken_ = player_->oneBlockGone.Subscribe(*this, [this] { HideTutorial(); });
}

void Tutorial::Update() {
    if (!hand_) {
        return;
    }
    elapsed_ += engine().time().DeltaTime();
    if (holdMode_) {
        // Press down, hold, lift: the hand shrinks while it holds the screen.
        const float phase = std::fmod(elapsed_, kHoldSeconds) / kHoldSeconds;
        // Over a 1.6 second cycle the scale falls from 1 to 0.85 in the first 0.24 seconds, stays
        // there until 1.2 seconds and then jumps back to 1. The slope ends exactly at the held
        // value, so the press has no visible step.
        const float scale = phase < 0.15F ? 1.0F - phase : phase < 0.75F ? 0.85F : 1.0F;
        hand_->transform().SetLocalScale({scale, scale, 1.0F});
        return;
    }
    auto* rect = hand_->GetComponent<engine::RectTransform>();
    if (rect != nullptr) {
        const float phase = std::fmod(elapsed_, kSwipeSeconds) / kSwipeSeconds;
        // One full sine wave takes 1.2 seconds: x is 220 at 0.3 seconds, 0 at 0.6 and -220 at 0.9.
        rect->position.x = kSwipeReach * std::sin(phase * 2.0F * 3.14159265F);
    }
}

void Tutorial::HideTutorial() {
    if (player_) {
        // Dropped before the object is destroyed, so the next passed block doesn't call into it.
        player_->oneBlockGone.Unsubscribe(blockGoneToken_);
    }
    engine().Destroy(&gameObject());
}

}  // namespace ui
