#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/OperationBinding.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Text.hpp"

namespace engine {

// A one-line text entry. A click focuses it and typed text goes to the end; Enter or a press
// anywhere else ends the edit, and the listeners (code on `endEdit`, scene data in "onEndEdit")
// hear the final text. The text component shows the current text.
class InputField : public Selectable {
public:
    std::string text;
    Ref<Text> textComponent;
    int characterLimit = 0;  // in code points; 0: none
    std::vector<OperationBinding> onEndEdit;
    Event<const std::string&> endEdit;

    bool IsFocused() const { return focused_; }
    void Focus() { focused_ = interactable; }
    // Typed UTF-8, appended up to the character limit; invalid bytes are dropped.
    void Type(std::string_view utf8);
    // Removes the last code point.
    void Backspace();
    // Ends a focused edit and tells the listeners; does nothing when not focused.
    void EndEdit();
    void SetText(std::string value);

    void OnClick() override { Focus(); }
    void Awake() override { ShowText(); }
    void OnDisable() override { focused_ = false; }

    static void Reflect(TypeBuilder<InputField>& type) {
        type.Field("interactable", &InputField::interactable)
            .Field("pressedColor", &InputField::pressedColor)
            .Field("disabledColor", &InputField::disabledColor)
            .Field("text", &InputField::text)
            .Field("textComponent", &InputField::textComponent)
            .Field("characterLimit", &InputField::characterLimit, AtLeast(0))
            .Field("onEndEdit", &InputField::onEndEdit);
    }

private:
    void ShowText();

    bool focused_ = false;
};

}  // namespace engine
