/*
 * Edits the text at its end while focused and copies each change to the text component.
 */
#include "platform/ui/InputField.hpp"

#include "platform/render/Utf8.hpp"
#include "platform/ui/Utf8Edit.hpp"

namespace engine {

void InputField::Type(std::string_view utf8) {
    if (!focused_) {
        return;
    }
    std::size_t count = CodePointCount(text);
    for (const char32_t codePoint : DecodeUtf8(utf8)) {
        // Drops control characters such as line breaks before the limit check, so they do not use
        // up the limit.
        if (codePoint == kReplacementCharacter || codePoint < 0x20) {
            continue;
        }
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) {
            break;
        }
        AppendUtf8(text, codePoint);
        ++count;
    }
    ShowText();
}

void InputField::Backspace() {
    if (focused_) {
        RemoveLastCodePoint(text);
        ShowText();
    }
}

void InputField::EndEdit() {
    if (!focused_) {
        return;
    }
    // Cleared before the listeners run, so a listener calling EndEdit again does not raise the
    // event twice.
    focused_ = false;
    endEdit.Raise(text);
    CallAll(onEndEdit);
}

// Applies no character limit and does not notify listeners.
void InputField::SetText(std::string value) {
    text = std::move(value);
    ShowText();
}

void InputField::ShowText() {
    if (Text* shown = textComponent.Get()) {
        shown->text = text;
    }
}

}  // namespace engine
