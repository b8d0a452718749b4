/*
 * Picks a control's tint, where being not interactable overrides being pressed, and calls
 * operation bindings in their stored order.
 */
#include "platform/ui/Selectable.hpp"

namespace engine {

Color Selectable::Tint() const {
    if (!interactable) {
        return disabledColor;
    }
    return pressed_ ? pressedColor : Color(1.0F);
}

void Selectable::CallAll(const std::vector<OperationBinding>& bindings) {
    for (const OperationBinding& binding : bindings) {
        binding.Call();
    }
}

}  // namespace engine
