#include "ui/WinScreen.hpp"

namespace ui {

void WinScreen::LevelComplete() {}

}  // namespace ui
