#pragma once

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"

namespace ui {

// The screen shown after a death: replay, and the continue offer with its countdown.
class LoseScreen : public engine::Component {
public:
    void ShowLoseScreen();
    void HideLoseScreen();
};

}  // namespace ui
