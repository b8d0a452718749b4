/*
 * Registers a back-button handler that leaves the level, or answers false when there is no session
 * to leave.
 */
#include "ui/BackToMenu.hpp"

#include "session/ScenesSharedInfo.hpp"

namespace ui {

void BackToMenu::OnEnable() {
    back_.Attach(engine(), engine::BackButton::Layer::Screen, [] {
        auto* session = session::ScenesSharedInfo::instance.Get();
        if (session == nullptr) {
            return false;
        }
        session->LeaveLevel();
        return true;
    });
}

}  // namespace ui
