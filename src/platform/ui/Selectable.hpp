#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/data/OperationBinding.hpp"

namespace engine {

// What the pointer can press: buttons, toggles, drop-downs and input fields. The UI system
// presses the topmost one under the pointer and clicks it when the pointer goes up over it
// again. The Image on the same object is tinted while pressed or not interactable.
class Selectable : public Component {
public:
    bool interactable = true;
    Color pressedColor{0.78F, 0.78F, 0.78F, 1.0F};
    Color disabledColor{0.78F, 0.78F, 0.78F, 0.5F};

    bool IsPressed() const { return pressed_; }
    Color Tint() const;

    // Called by the UI system.
    void SetPressed(bool pressed) { pressed_ = pressed; }
    // A completed click on an interactable control.
    virtual void OnClick() = 0;

protected:
    static void CallAll(const std::vector<OperationBinding>& bindings);

private:
    bool pressed_ = false;
};

}  // namespace engine
