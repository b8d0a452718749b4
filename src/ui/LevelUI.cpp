#include "ui/LevelUI.hpp"

namespace ui {

void LevelUI::HideLevelUI() {}

}  // namespace ui
