/*
 * Keeps the switch's state and its check mark image in step, then tells the listeners.
 */
#include "platform/ui/Toggle.hpp"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) {
        return;
    }
    // State and check mark change first, so a listener that reads the toggle finds the new value.
    SetIsOnWithoutNotify(on);
    valueChanged.Raise(isOn);
    CallAll(onValueChanged);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (Image* mark = checkmark.Get()) {
        mark->SetEnabled(isOn);
    }
}

}  // namespace engine
