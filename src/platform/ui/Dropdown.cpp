/*
 * Keeps the chosen index and its caption in step, and works out where the rows of the open list
 * lie. Changes go through SetValue, which notifies listeners, or SetValueWithoutNotify, which does
 * not; OptionAt hit-tests the rectangles that OptionRect computes.
 */
#include "platform/ui/Dropdown.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/services/Log.hpp"
#include "platform/ui/RectTransform.hpp"

namespace engine {

void Dropdown::OnEnable() {
    back_.Attach(engine(), BackButton::Layer::Popup, [this] {
        // Answers false while the list is closed, as there was nothing to close.
        if (!open_) {
            return false;
        }
        Close();
        return true;
    });
}

void Dropdown::Awake() {
    // With no options the value is left alone; size() - 1 in the message would also wrap around.
    if (!options.empty() && !ValidIndex(value)) {
        engine().log().Warning(gameObject().Path() + ": Dropdown value " + std::to_string(value) +
                               " is not an option index (0-" + std::to_string(options.size() - 1) +
                               "); using 0");
        value = 0;
    }
    ShowCaption();
}

void Dropdown::SetValue(int index) {
    if (index == value && ValidIndex(index)) {
        return;
    }
    if (!ValidIndex(index)) {
        engine().log().Warning(gameObject().Path() + ": Dropdown has no option " +
                               std::to_string(index) + "; the value stays " +
                               std::to_string(value));
        return;
    }
    // Value and caption are updated before the listeners run, so they see the new state.
    SetValueWithoutNotify(index);
    valueChanged.Raise(value);
    CallAll(onValueChanged);
}

void Dropdown::SetValueWithoutNotify(int index) {
    if (ValidIndex(index)) {
        value = index;
        ShowCaption();
    }
}

void Dropdown::ShowCaption() {
    if (Text* caption = captionText.Get(); caption != nullptr && ValidIndex(value)) {
        caption->text = options[static_cast<std::size_t>(value)];
    }
}

PixelRect Dropdown::OptionRect(int index) const {
    const RectTransform* rect = gameObject().GetComponent<RectTransform>();
    if (rect == nullptr) {
        return {};
    }
    const PixelRect control = rect->ScreenRect();
    const float rowHeight = control.size.y;
    const float listHeight = rowHeight * static_cast<float>(options.size());
    // Y grows upwards. A control at y 500, 100 high, with 3 options has room below: row 0 starts
    // at 400, row 2 at 200. At y 200 the list would reach -100, so it goes above: row 0 starts at
    // 500 and row 2 at 300, the control's top edge.
    const float firstRowTop = control.position.y - listHeight >= 0.0F
                                  ? control.position.y
                                  : control.position.y + control.size.y + listHeight;
    return PixelRect{{control.position.x, firstRowTop - rowHeight * static_cast<float>(index + 1)},
                     {control.size.x, rowHeight}};
}

int Dropdown::OptionAt(glm::vec2 pixel) const {
    if (!open_) {
        return -1;
    }
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        const PixelRect row = OptionRect(i);
        const glm::vec2 max = row.Max();
        // The far edges are excluded, so a pixel on the border of two rows belongs to just one.
        if (pixel.x >= row.position.x && pixel.y >= row.position.y && pixel.x < max.x &&
            pixel.y < max.y) {
            return i;
        }
    }
    return -1;
}

}  // namespace engine
