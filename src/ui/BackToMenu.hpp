#pragma once

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/input/BackButton.hpp"

namespace ui {

// The level's way back: the back button leaves the level for the menu when no dialog of the
// level took the press first.
class BackToMenu : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<BackToMenu>&) {}

    void OnEnable() override;
    void OnDisable() override { back_.Detach(); }

private:
    engine::BackHook back_;
};

}  // namespace ui
