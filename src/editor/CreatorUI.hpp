#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/input/BackButton.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"

namespace editor {

// The editor's zoom buttons (the camera's zoom steps) and its save dialogue: Save arms the picking
// of the start tile and opens the level panel, where a level number and whether it may overwrite an
// existing level are entered.
class CreatorUI : public engine::Component {
public:
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::GameObject> selectionField;
    engine::Ref<engine::Button> plus;
    engine::Ref<engine::Button> minus;
    engine::Ref<engine::Button> save;
    engine::Ref<engine::Text> selectStartPoint;
    engine::Ref<engine::Toggle> overrideToggle;
    int levelNumber = 0;
    bool overrideFlag = false;

    static void Reflect(engine::TypeBuilder<CreatorUI>& type);

    void Start() override { Initialize(); }
    // The back button closes the level panel and drops the save it was for.
    void OnEnable() override;
    void OnDisable() override { back_.Detach(); }
    void DumpState(nlohmann::json& out) const override;

    void Initialize();
    void Save();
    void SelectLevel();
    // False, with an error line, when the text is not a 32-bit integer.
    bool TextChanged();
    void OverrideCheck();
    void EnterLevelNumber();

private:
    bool CloseLevelPanel();

    engine::BackHook back_;
};

}  // namespace editor
