/*
 * Opens and closes the level's options panel by animating an image's fill, and keeps its switches
 * as integer preferences. Start wires the events and then has FirstLaunch fill in missing
 * preferences and draw the switches. Later presses go through Flip, which stores the new value
 * before ShowSwitch picks the picture from it. ShowMenu reads its direction from the fill, so a
 * finished animation has to leave exactly 0 or 1.
 */
#include "ui/LevelMenu.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Prefs.hpp"

namespace ui {

namespace {

// The key is the analytics service's own sharing preference. It is handed on as a C string, so the
// constant behind it must end in a null character.
constexpr const char* kAnalyticsKey = engine::Analytics::kSharingPref.data();

}  // namespace

void LevelMenu::Reflect(engine::TypeBuilder<LevelMenu>& type) {
    type.Field("timeToShowMenu", &LevelMenu::timeToShowMenu, engine::AtLeast(0))
        .Field("options", &LevelMenu::options)
        .Field("sound", &LevelMenu::sound)
        .Field("vibration", &LevelMenu::vibration)
        .Field("analytics", &LevelMenu::analytics)
        .Field("soundBack", &LevelMenu::soundBack)
        .Field("vibrationBack", &LevelMenu::vibrationBack)
        .Field("analyticsBack", &LevelMenu::analyticsBack)
        .Field("imageOn", &LevelMenu::imageOn)
        .Field("imageOff", &LevelMenu::imageOff)
        .Operation("ShowMenu", &LevelMenu::ShowMenu)
        .Operation("SoundSwitch", &LevelMenu::SoundSwitch)
        .Operation("VibrationSwitch", &LevelMenu::VibrationSwitch)
        .Operation("AnalyticsSwitch", &LevelMenu::AnalyticsSwitch)
        .Operation("HideMenu", &LevelMenu::HideMenu);
}

void LevelMenu::Start() {
    player_ = engine().FindFirst<player::PlayerMovement>();
    if (player::PlayerMovement* player = player_.Get()) {
        blockGone_ = player->oneBlockGone.Subscribe(*this, [this] { HideMenu(); });
    }
    if (engine::Button* button = options.Get()) {
        button->clicked.Subscribe(*this, [this] { ShowMenu(); });
    }
    if (engine::Button* button = vibration.Get()) {
        button->clicked.Subscribe(*this, [this] { VibrationSwitch(); });
    }
    if (engine::Button* button = analytics.Get()) {
        button->clicked.Subscribe(*this, [this] { AnalyticsSwitch(); });
    }
    image = gameObject().GetComponent<engine::Image>();
    FirstLaunch();
}

void LevelMenu::OnEnable() {
    back_.Attach(engine(), engine::BackButton::Layer::Dialog, [this] {
        // opened_ turns false as soon as closing starts, so a second back press during the closing
        // animation is not taken here.
        if (!opened_) {
            return false;
        }
        ShowMenu();
        return true;
    });
}

void LevelMenu::FirstLaunch() {
    engine::Prefs& prefs = engine().prefs();
    // -1 stands for a key that was never stored, as Flip writes only 0 and 1; a choice made on an
    // earlier launch is therefore kept.
    if (prefs.GetInt("Sound", -1) == -1) {
        prefs.SetInt("Sound", 0);
    }
    if (prefs.GetInt("Vibration", -1) == -1) {
        prefs.SetInt("Vibration", 1);
    }
    if (prefs.GetInt(kAnalyticsKey, -1) == -1) {
        prefs.SetInt(kAnalyticsKey, 1);
    }
    ShowSwitch("Sound", soundBack.Get());
    ShowSwitch("Vibration", vibrationBack.Get());
    ShowSwitch(kAnalyticsKey, analyticsBack.Get());
}

void LevelMenu::ShowMenu() {
    // Two running animations would both write the fill, so the old one ends first.
    StopAllSequences();
    // Only a fill of exactly 0 opens. At 0.4, part way through opening, a press closes the panel;
    // without an image it counts as closing too.
    const bool closed = image && image->fillAmount == 0.0F;
    opened_ = closed;
    StartSequence(ShowMenuBack(closed));
}

engine::Sequence LevelMenu::ShowMenuBack(bool show) {
    // Closing hides the switches before the panel shrinks; opening shows them only once it is
    // full.
    if (!show) {
        SetSwitchesActive(false);
    }
    float elapsed = 0.0F;
    while (elapsed < timeToShowMenu) {
        elapsed += engine().time().FrameDeltaTime();
        // With a time of 0.5 and 0.1 elapsed this is 0.2, so the fill is 0.2 when opening and 0.8
        // when closing. A time of 0 skips the loop and with it the division.
        const float opened = std::clamp(elapsed / timeToShowMenu, 0.0F, 1.0F);
        if (engine::Image* panel = image.Get()) {
            panel->fillAmount = show ? opened : 1.0F - opened;
        }
        co_await engine::NextFrame();
    }
    // Also settles a panel whose animation takes no time.
    if (engine::Image* panel = image.Get()) {
        panel->fillAmount = show ? 1.0F : 0.0F;
    }
    SetSwitchesActive(show);
}

void LevelMenu::SoundSwitch() {
    Flip("Sound", soundBack.Get());
}

void LevelMenu::VibrationSwitch() {
    Flip("Vibration", vibrationBack.Get());
}

void LevelMenu::AnalyticsSwitch() {
    Flip(kAnalyticsKey, analyticsBack.Get());
    engine().analytics().SetSharing(engine().prefs().GetInt(kAnalyticsKey, 1) == 1);
}

void LevelMenu::HideMenu() {
    if (player::PlayerMovement* player = player_.Get()) {
        player->oneBlockGone.Unsubscribe(blockGone_);
    }
    engine().Destroy(&gameObject());
}

void LevelMenu::Flip(const char* key, engine::Image* picture) {
    engine::Prefs& prefs = engine().prefs();
    // Any value other than 0 turns to 0; a missing key reads as 0 and turns to 1.
    prefs.SetInt(key, prefs.GetInt(key, 0) == 0 ? 1 : 0);
    ShowSwitch(key, picture);
}

void LevelMenu::ShowSwitch(const char* key, engine::Image* picture) const {
    if (picture != nullptr) {
        picture->picture = engine().prefs().GetInt(key, 0) == 1 ? imageOn : imageOff;
    }
}

void LevelMenu::SetSwitchesActive(bool active) {
    for (engine::Image* picture : {soundBack.Get(), vibrationBack.Get(), analyticsBack.Get()}) {
        if (picture != nullptr) {
            picture->gameObject().SetActive(active);
        }
    }
}

}  // namespace ui
