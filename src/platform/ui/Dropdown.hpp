#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/OperationBinding.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/input/BackButton.hpp"
#include "platform/render/RenderTypes.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Text.hpp"

namespace engine {

// A choice among option texts. A click opens the list of options under the control (above it
// when there is no room below); a click on an option picks it, a click anywhere else closes the
// list. The caption text shows the chosen option. Listeners (code on `valueChanged`, scene data
// in "onValueChanged") hear each real change with the new index.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    // A smaller line under each option's text in the open list, saying what it does; an option
    // without one shows its text alone.
    std::vector<std::string> optionHints;
    int value = 0;
    Ref<Text> captionText;
    Color itemColor{1.0F, 1.0F, 1.0F, 1.0F};
    Color itemTextColor{0.2F, 0.2F, 0.25F, 1.0F};
    std::vector<OperationBinding> onValueChanged;
    Event<int> valueChanged;

    int Value() const { return value; }
    // An index outside the options is logged and ignored.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    bool IsOpen() const { return open_; }
    void Open() { open_ = !options.empty(); }
    void Close() { open_ = false; }
    // The row of option `index` while the list is open, in screen pixels.
    PixelRect OptionRect(int index) const;
    // The option under a pixel of the open list, or -1.
    int OptionAt(glm::vec2 pixel) const;

    void OnClick() override { open_ ? Close() : Open(); }
    void Awake() override;
    // The back button closes an open list before anything behind it.
    void OnEnable() override;
    void OnDisable() override {
        Close();
        back_.Detach();
    }

    static void Reflect(TypeBuilder<Dropdown>& type) {
        type.Field("interactable", &Dropdown::interactable)
            .Field("pressedColor", &Dropdown::pressedColor)
            .Field("disabledColor", &Dropdown::disabledColor)
            .Field("options", &Dropdown::options)
            .Field("optionHints", &Dropdown::optionHints)
            .Field("value", &Dropdown::value, AtLeast(0))
            .Field("captionText", &Dropdown::captionText)
            .Field("itemColor", &Dropdown::itemColor)
            .Field("itemTextColor", &Dropdown::itemTextColor)
            .Field("onValueChanged", &Dropdown::onValueChanged);
    }

private:
    bool ValidIndex(int index) const {
        return index >= 0 && index < static_cast<int>(options.size());
    }
    void ShowCaption();

    bool open_ = false;
    BackHook back_;
};

}  // namespace engine
