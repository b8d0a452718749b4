#include "ui/LoseScreen.hpp"

namespace ui {

void LoseScreen::ShowLoseScreen() {}

void LoseScreen::HideLoseScreen() {}

}  // namespace ui
