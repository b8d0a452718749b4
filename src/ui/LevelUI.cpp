/*
 * Sets up the level HUD when it starts: writes the level number, connects the buttons, lights the
 * markers of passed stages and listens for the jump that hides the number and the bar. A button
 * press goes through a small free function that looks up the session or the camera at that moment,
 * so the HUD keeps no pointer to either. Buttons are found by child position, so the order of this
 * object's children decides what each one does.
 */
#include "ui/LevelUI.hpp"

#include <string>

#include "platform/core/Engine.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"
#include "player/PlayerMovement.hpp"
#include "presentation/CameraMovement.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace ui {

namespace {

// Like the three helpers after it, this is a plain function so that Listen can take it as a
// pointer; if the lookup finds nothing, the press does nothing.
void LoadMenu(engine::Engine& engine) {
    if (auto* session = engine.FindFirst<session::ScenesSharedInfo>()) {
        session->LoadMenu();
    }
}

void ReloadLevel(engine::Engine& engine) {
    if (auto* session = engine.FindFirst<session::ScenesSharedInfo>()) {
        session->ReloadLevel();
    }
}

void ZoomIn(engine::Engine& engine) {
    if (auto* camera = engine.FindFirst<presentation::CameraMovement>()) {
        camera->ZoomIn();
    }
}

void ZoomOut(engine::Engine& engine) {
    if (auto* camera = engine.FindFirst<presentation::CameraMovement>()) {
        camera->ZoomOut();
    }
}

}  // namespace

void LevelUI::Reflect(engine::TypeBuilder<LevelUI>& type) {
    type.Field("buttonChildNumber", &LevelUI::buttonChildNumber, engine::AtLeast(0))
        .Field("stageMarkers", &LevelUI::stageMarkers)
        .Field("levelNumber", &LevelUI::levelNumber)
        .Field("progressBar", &LevelUI::progressBar)
        .Operation("HideLevelUI", &LevelUI::HideLevelUI)
        .Operation("MarkCompletedStages", &LevelUI::MarkCompletedStages);
}

void LevelUI::Start() {
    SetLevelNumber();
    SetOldButtonListeners();
    MarkCompletedStages();
    // The HUD gives way to the win screen once the runner jumps into the pan.
    if (auto* runner = engine().FindFirst<player::PlayerMovement>()) {
        runner->jumpedIntoPanEvent.Subscribe(*this, [this] { HideLevelUI(); });
    }
}

void LevelUI::SetLevelNumber() {
    if (levelNumber) {
        // With no stored level the label reads "Level 0".
        levelNumber->text = "Level " + std::to_string(engine().prefs().GetInt("Level", 0));
    }
}

void LevelUI::HideLevelUI() {
    if (levelNumber) {
        levelNumber->gameObject().SetActive(false);
    }
    if (progressBar) {
        progressBar->SetActive(false);
    }
}

void LevelUI::MarkCompletedStages() {
    const session::ScenesSharedInfo* session = session::ScenesSharedInfo::instance.Get();
    if (session == nullptr) {
        return;
    }
    // A negative stage number becomes 0 before the cast; unclamped, -1 would turn into a huge
    // unsigned value and light the whole row.
    const std::size_t current = static_cast<std::size_t>(std::max(session->GetStageNumber(), 0));
    // Stage number 2 lights markers 0 and 1. Markers are only switched on here, never off.
    for (std::size_t i = 0; i < current && i < stageMarkers.size(); ++i) {
        if (stageMarkers[i]) {
            stageMarkers[i]->SetActive(true);
        }
    }
}

void LevelUI::SetOldButtonListeners() {
    // Four or more children mean the full set: from buttonChildNumber 0, children 0 to 3 are menu,
    // restart, zoom in and zoom out. A smaller object has only the two zoom buttons, counted from
    // the same index.
    if (gameObject().Children().size() > 3) {
        button = ButtonOfChild(buttonChildNumber);
        Listen(buttonChildNumber, LoadMenu);
        Listen(buttonChildNumber + 1, ReloadLevel);
        Listen(buttonChildNumber + 2, ZoomIn);
        Listen(buttonChildNumber + 3, ZoomOut);
        return;
    }
    engine().log().Info("1");
    Listen(buttonChildNumber, ZoomIn);
    Listen(buttonChildNumber + 1, ZoomOut);
    engine().log().Info("1");
}

engine::Button* LevelUI::ButtonOfChild(int index) const {
    const auto& children = gameObject().Children();
    // The sign is tested before the cast, so an index outside the children gives null instead of a
    // read past the end.
    if (index < 0 || static_cast<std::size_t>(index) >= children.size()) {
        return nullptr;
    }
    return children[static_cast<std::size_t>(index)]->GetComponent<engine::Button>();
}

void LevelUI::Listen(int index, void (*call)(engine::Engine&)) {
    engine::Button* target = ButtonOfChild(index);
    if (target == nullptr) {
        engine().log().Error(gameObject().Path() + ": LevelUI: child " + std::to_string(index) +
                             " is not a button; it gets no click listener");
        return;
    }
    target->clicked.Subscribe(*this, [this, call] { call(engine()); });
}

}  // namespace ui
