/*
 * Runs one button in one of two roles, chosen in Start by levelToLoad. At 0 or below it skips the
 * stage: a press starts a video and reports the stage finished to the session. Above 0 it resets
 * progress to that level. In both roles the runner's finish or death calls HideSkipLevel, which
 * drops both subscriptions and takes the button away.
 */
#include "ui/SkipLevel.hpp"

#include "platform/core/Engine.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Device.hpp"
#include "platform/services/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "session/ScenesSharedInfo.hpp"
#include "ui/RewardedVideo.hpp"

namespace ui {

using session::ScenesSharedInfo;

void SkipLevel::Reflect(engine::TypeBuilder<SkipLevel>& type) {
    type.Field("levelToLoad", &SkipLevel::levelToLoad)
        .Operation("LevelSkip", &SkipLevel::LevelSkip)
        .Operation("LoadLevel", &SkipLevel::LoadLevel)
        .Operation("HideSkipLevel", &SkipLevel::HideSkipLevel)
        .Operation("ShowButton", &SkipLevel::ShowButton);
}

void SkipLevel::Start() {
    player_ = engine().FindFirst<player::PlayerMovement>();
    if (player::PlayerMovement* player = player_.Get()) {
        // Both tokens are kept because whichever event comes first must cancel the other as well.
        finished_ = player->finishEvent.Subscribe(*this, [this] { HideSkipLevel(); });
        died_ = player->deathEvent.Subscribe(*this, [this] { HideSkipLevel(); });
    }
    auto* button = gameObject().GetComponent<engine::Button>();
    if (button == nullptr) {
        engine().log().Error(gameObject().Path() + ": SkipLevel: no Button on this object");
        return;
    }
    // The jump button returns here, so the session's skip flag and the network don't affect
    // whether it shows.
    if (levelToLoad > 0) {
        button->clicked.Subscribe(*this, [this] { LoadLevel(); });
        return;
    }
    button->clicked.Subscribe(*this, [this] { LevelSkip(); });
    const ScenesSharedInfo* session = ScenesSharedInfo::instance.Get();
    // All three must hold: a session, its skip flag set and a reachable network. Otherwise Start
    // leaves the button as it was, and ShowButton can still bring it up.
    if (session != nullptr && session->skip && engine().device().IsNetworkReachable()) {
        SetShown(true);
    }
}

void SkipLevel::LevelSkip() {
    // The stage load waits out the rewarded video and the load delay; until the next stage's
    // button replaces this one, a second press would finish the next stage too.
    if (skipped_) {
        return;
    }
    // Set before the video and the session are called, so a press that arrives during those calls
    // is already ignored.
    skipped_ = true;
    SetShown(false);
    engine().analytics().DesignEvent("ClickOnSkipLevel");
    StartRewardedVideo(engine());
    if (ScenesSharedInfo* session = ScenesSharedInfo::instance.Get()) {
        // Passing true marks the finish as a skip; the win screen passes false.
        session->Finish(true);
    }
}

void SkipLevel::LoadLevel() {
    if (ScenesSharedInfo* session = ScenesSharedInfo::instance.Get()) {
        session->ResetAllProgress(levelToLoad);
    }
}

void SkipLevel::HideSkipLevel() {
    if (player::PlayerMovement* player = player_.Get()) {
        // Unsubscribing first means that a death after a finish, or the reverse, doesn't run this
        // again on a button that is already gone.
        player->finishEvent.Unsubscribe(finished_);
        player->deathEvent.Unsubscribe(died_);
    }
    SetShown(false);
    // Only the jump button is destroyed; the skip button is just hidden and its object stays.
    if (levelToLoad > 0) {
        engine().Destroy(&gameObject());
    }
}

void SkipLevel::ShowButton() {
    engine().log().Info("Show button");
    SetShown(true);
}

// The button can be pressed exactly while its picture shows; its icon and word show with it.
void SkipLevel::SetShown(bool shown) {
    if (auto* image = gameObject().GetComponent<engine::Image>()) {
        image->SetEnabled(shown);
    }
    // The children are switched as whole objects, while this object stays active and only its
    // Image and Button are toggled.
    for (engine::GameObject* part : gameObject().Children()) {
        part->SetActive(shown);
    }
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        button->SetEnabled(shown);
    }
}

}  // namespace ui
