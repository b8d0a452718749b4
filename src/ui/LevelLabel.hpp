#pragma once

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"

namespace ui {

// Shows the level the player has reached ("LEVEL 7") in the Text on its object, each time the
// label is shown.
class LevelLabel : public engine::Component {
public:
    void OnEnable() override;
};

}  // namespace ui
