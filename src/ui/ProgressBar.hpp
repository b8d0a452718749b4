#pragma once

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"

namespace ui {

// The level's progress bar: how much of the stage's road the runner has passed.
class ProgressBar : public engine::Component {
public:
    int percent = 0;
};

}  // namespace ui
