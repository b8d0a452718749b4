/*
 * Passes a click to the code listeners, then to the bound operations.
 */
#include "platform/ui/Button.hpp"

namespace engine {

void Button::OnClick() {
    clicked.Raise();
    CallAll(onClick);
}

}  // namespace engine
