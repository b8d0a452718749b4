#pragma once

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"

namespace ui {

// The screen shown when the runner lands in the pan; its tap reports the finished stage.
class WinScreen : public engine::Component {
public:
    void LevelComplete();
};

}  // namespace ui
