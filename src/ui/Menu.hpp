#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Dropdown.hpp"
#include "session/InputTypes.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace ui {

// The menu scene's front door: the play button and the choice of input mode. The chosen mode
// goes to the session whenever it changes and on Play, and is remembered across launches.
class Menu : public engine::Component {
public:
    // Where the chosen mode is remembered: 0 swipe, 1 hold.
    static constexpr const char* kInputTypeKey = "InputType";

    engine::Ref<engine::Dropdown> inputOptions;
    engine::Ref<session::ScenesSharedInfo> sharedInfo;
    int buttonChildNumber = 0;
    engine::Ref<engine::Button> button;

    static void Reflect(engine::TypeBuilder<Menu>& type);

    // The remembered mode is put back as soon as the menu loads, so that a run started straight
    // into a level plays in it too.
    void Awake() override;
    void Start() override;
    void Play();
    session::InputTypes GetInputType() const;

private:
    void RestoreInputType();
    void StoreInputType();
};

}  // namespace ui
