/*
 * Lets the player choose an input mode and start the level, keeping the drop-down, the stored
 * preference and the session in step. Awake restores the mode before it listens for changes; Start
 * then finds the play button and the session. A change in the drop-down, or a press on Play, reads
 * the mode from the option's text, stores it and passes it to the session. The option texts
 * therefore matter: the mode comes from the words, not from the position in the list.
 */
#include "ui/Menu.hpp"

#include "platform/core/Engine.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"

namespace ui {

using session::InputTypes;

namespace {

// The match is exact: only "Hold" gives hold mode, and any other text counts as swipe.
InputTypes InputTypeOfText(const std::string& text) {
    return text == "Hold" ? InputTypes::HOLD : InputTypes::SWIPE;
}

engine::GameObject& RootOf(engine::GameObject& object) {
    engine::GameObject* root = &object;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    return *root;
}

// The kept session first: a later load of the menu brings a copy that removes itself.
session::ScenesSharedInfo* TheSession(const engine::Engine& engine) {
    if (session::ScenesSharedInfo* kept = session::ScenesSharedInfo::instance.Get()) {
        return kept;
    }
    return engine.FindFirst<session::ScenesSharedInfo>(true);
}

}  // namespace

void Menu::Reflect(engine::TypeBuilder<Menu>& type) {
    type.Field("inputOptions", &Menu::inputOptions)
        .Field("buttonChildNumber", &Menu::buttonChildNumber)
        .Operation("Play", &Menu::Play);
}

void Menu::Awake() {
    RestoreInputType();
    // Subscribed after the restore, so that putting the old choice back is not taken for a new
    // one.
    if (engine::Dropdown* dropdown = inputOptions.Get()) {
        dropdown->valueChanged.Subscribe(*this, [this](int /*index*/) { StoreInputType(); });
    }
}

void Menu::Start() {
    // The button is looked up among the children of the topmost ancestor, not of this object, so
    // buttonChildNumber counts positions there.
    const auto& children = RootOf(gameObject()).Children();
    if (buttonChildNumber >= 0 && buttonChildNumber < static_cast<int>(children.size())) {
        button =
            children[static_cast<std::size_t>(buttonChildNumber)]->GetComponent<engine::Button>();
    }
    if (engine::Button* play = button.Get()) {
        play->clicked.Subscribe(*this, [this] { Play(); });
    } else {
        engine().log().Error(gameObject().Path() + ": Menu: child " +
                             std::to_string(buttonChildNumber) +
                             " of the menu's root object is not a button; Play cannot be pressed");
    }
    sharedInfo = engine().FindFirst<session::ScenesSharedInfo>(true);
}

void Menu::Play() {
    // The mode is handed over before the load, so the level starts with the current choice.
    StoreInputType();
    if (session::ScenesSharedInfo* session = sharedInfo.Get()) {
        session->LoadLevel();
    }
}

InputTypes Menu::GetInputType() const {
    const engine::Dropdown* dropdown = inputOptions.Get();
    // A missing drop-down, or a value outside its options, falls back to swipe instead of indexing
    // the list out of range.
    if (dropdown == nullptr || dropdown->Value() < 0 ||
        dropdown->Value() >= static_cast<int>(dropdown->options.size())) {
        return InputTypes::SWIPE;
    }
    return InputTypeOfText(dropdown->options[static_cast<std::size_t>(dropdown->Value())]);
}

void Menu::RestoreInputType() {
    engine::Dropdown* dropdown = inputOptions.Get();
    session::ScenesSharedInfo* session = TheSession(engine());
    // A mode chosen at an earlier launch wins; before the first choice the drop-down shows the
    // session's own mode, so what the menu shows is what plays.
    const int stored = engine().prefs().GetInt(kInputTypeKey, -1);
    const int shown = stored != -1         ? stored
                      : session != nullptr ? static_cast<int>(session->inputType)
                                           : -1;
    if (dropdown != nullptr && shown != -1) {
        // With the options "Swipe" and "Hold" and a stored 1, index 0 gives 0 and is passed over,
        // and index 1 matches and is selected. The first match wins.
        for (std::size_t i = 0; i < dropdown->options.size(); ++i) {
            if (static_cast<int>(InputTypeOfText(dropdown->options[i])) == shown) {
                // Set without notifying, so showing a mode doesn't store it as the player's
                // choice.
                dropdown->SetValueWithoutNotify(static_cast<int>(i));
                break;
            }
        }
    }
    // With nothing stored the session keeps its own mode. Otherwise it gets the mode read back
    // from the drop-down.
    if (session != nullptr && stored != -1) {
        session->InputType(GetInputType());
    }
}

void Menu::StoreInputType() {
    const InputTypes type = GetInputType();
    engine().prefs().SetInt(kInputTypeKey, static_cast<int>(type));
    // sharedInfo is filled in Start, so a change that comes earlier falls back to a lookup.
    if (session::ScenesSharedInfo* session = sharedInfo ? sharedInfo.Get() : TheSession(engine())) {
        session->InputType(type);
    }
}

}  // namespace ui
