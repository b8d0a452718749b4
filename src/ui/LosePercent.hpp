#pragma once

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"

namespace ui {

// The lose screen's label of how much of the stage was completed, written each time the label
// is shown.
class LosePercent : public engine::Component {
public:
    void OnEnable() override;
};

}  // namespace ui
