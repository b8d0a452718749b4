#pragma once

#include <vector>

#include "platform/core/Event.hpp"
#include "platform/data/OperationBinding.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/ui/Selectable.hpp"

namespace engine {

// A clickable control. Code listens on `clicked`; scene data binds operations in "onClick".
// Code listeners run first, then the bindings in their listed order.
class Button : public Selectable {
public:
    std::vector<OperationBinding> onClick;
    Event<> clicked;

    void OnClick() override;

    static void Reflect(TypeBuilder<Button>& type) {
        type.Field("interactable", &Button::interactable)
            .Field("pressedColor", &Button::pressedColor)
            .Field("disabledColor", &Button::disabledColor)
            .Field("onClick", &Button::onClick);
    }
};

}  // namespace engine
