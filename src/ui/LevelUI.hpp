#pragma once

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"

namespace ui {

// The level HUD: the level number, the stage markers and the progress bar.
class LevelUI : public engine::Component {
public:
    // The runner hides the HUD when it lands in the pan.
    void HideLevelUI();
};

}  // namespace ui
