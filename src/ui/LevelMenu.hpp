#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/input/BackButton.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "player/PlayerMovement.hpp"

namespace ui {

// The level's small options panel with the sound, vibration and analytics switches. It is there
// only before the run starts: the first road block the runner passes removes it.
class LevelMenu : public engine::Component {
public:
    float timeToShowMenu = 0.0F;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> options;
    engine::Ref<engine::Button> sound;
    engine::Ref<engine::Button> vibration;
    engine::Ref<engine::Button> analytics;
    engine::Ref<engine::Image> soundBack;
    engine::Ref<engine::Image> vibrationBack;
    engine::Ref<engine::Image> analyticsBack;
    std::string imageOn;
    std::string imageOff;

    static void Reflect(engine::TypeBuilder<LevelMenu>& type);

    void Start() override;
    // The back button closes the panel while it is open or opening.
    void OnEnable() override;
    void OnDisable() override { back_.Detach(); }
    void FirstLaunch();
    void ShowMenu();
    engine::Sequence ShowMenuBack(bool show);
    void SoundSwitch();
    void VibrationSwitch();
    // Sharing the game's events with the studio: off sends nothing and removes the queue.
    void AnalyticsSwitch();
    void HideMenu();

private:
    void Flip(const char* key, engine::Image* picture);
    void ShowSwitch(const char* key, engine::Image* picture) const;
    void SetSwitchesActive(bool active);

    engine::Ref<player::PlayerMovement> player_;
    engine::EventToken blockGone_;
    engine::BackHook back_;
    bool opened_ = false;  // the last press opened the panel
};

}  // namespace ui
