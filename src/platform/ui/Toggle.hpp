#pragma once

#include <vector>

#include "platform/core/Event.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/OperationBinding.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Selectable.hpp"

namespace engine {

// An on/off switch. A click flips it; the check mark image is shown while it is on. Listeners
// (code on `valueChanged`, scene data in "onValueChanged") hear each real change only.
class Toggle : public Selectable {
public:
    bool isOn = false;
    Ref<Image> checkmark;
    std::vector<OperationBinding> onValueChanged;
    Event<bool> valueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);
    // Sets the state without telling the listeners (restoring a saved setting).
    void SetIsOnWithoutNotify(bool on);

    void OnClick() override { SetIsOn(!isOn); }
    void OnEnable() override { ShowCheckmark(); }

    static void Reflect(TypeBuilder<Toggle>& type) {
        type.Field("interactable", &Toggle::interactable)
            .Field("pressedColor", &Toggle::pressedColor)
            .Field("disabledColor", &Toggle::disabledColor)
            .Field("isOn", &Toggle::isOn)
            .Field("checkmark", &Toggle::checkmark)
            .Field("onValueChanged", &Toggle::onValueChanged);
    }

private:
    void ShowCheckmark();
};

}  // namespace engine
