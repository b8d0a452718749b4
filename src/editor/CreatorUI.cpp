/*
 * Runs the editor's zoom buttons and its save dialogue. Save shows the start tile prompt and asks
 * GridManager for the tile; only when that call answers true does SelectLevel open the panel.
 * EnterLevelNumber then keeps the typed number and the toggle in levelNumber and overrideFlag,
 * which this code stores and dumps but does not act on.
 */
#include "editor/CreatorUI.hpp"

#include <nlohmann/json.hpp>

#include "editor/FigureText.hpp"
#include "editor/GridManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/services/Log.hpp"
#include "presentation/CameraMovement.hpp"

namespace editor {

void CreatorUI::Reflect(engine::TypeBuilder<CreatorUI>& type) {
    type.Field("inputField", &CreatorUI::inputField)
        .Field("selectionField", &CreatorUI::selectionField)
        .Field("plus", &CreatorUI::plus)
        .Field("minus", &CreatorUI::minus)
        .Field("save", &CreatorUI::save)
        .Field("selectStartPoint", &CreatorUI::selectStartPoint)
        .Field("overrideToggle", &CreatorUI::overrideToggle)
        .Operation("Save", &CreatorUI::Save)
        .Operation("OverrideCheck", &CreatorUI::OverrideCheck)
        .Operation("EnterLevelNumber", &CreatorUI::EnterLevelNumber);
}

void CreatorUI::Initialize() {
    if (auto* zoom = engine().FindFirst<presentation::CameraMovement>()) {
        // The handlers hold a Ref and test it on each click, as they can be called long after this
        // lookup.
        const engine::Ref<presentation::CameraMovement> camera(zoom);
        if (plus) {
            plus->clicked.Subscribe(*this, [camera] {
                if (camera) {
                    camera->ZoomIn();
                }
            });
        }
        if (minus) {
            minus->clicked.Subscribe(*this, [camera] {
                if (camera) {
                    camera->ZoomOut();
                }
            });
        }
    }
    if (save) {
        save->clicked.Subscribe(*this, [this] { Save(); });
    }
}

void CreatorUI::OnEnable() {
    back_.Attach(engine(), engine::BackButton::Layer::Dialog, [this] { return CloseLevelPanel(); });
}

bool CreatorUI::CloseLevelPanel() {
    // False means there was no open panel to close, so the back press did nothing here.
    if (!selectionField || !selectionField->ActiveSelf()) {
        return false;
    }
    selectionField->SetActive(false);
    if (auto* grid = engine().FindFirst<GridManager>()) {
        // Closing the panel also ends the grid's watch for a click, or the abandoned save would
        // leave it on.
        grid->checkForMouseClick = false;
    }
    return true;
}

void CreatorUI::Save() {
    if (selectStartPoint) {
        selectStartPoint->gameObject().SetActive(true);
    }
    auto* grid = engine().FindFirst<GridManager>();
    if (grid != nullptr && grid->SelectStartPoint()) {
        if (selectStartPoint) {
            selectStartPoint->gameObject().SetActive(false);
        }
        SelectLevel();
    }
}

void CreatorUI::SelectLevel() {
    if (selectionField) {
        selectionField->SetActive(true);
    }
    if (overrideToggle) {
        // Each opening starts with overwriting switched off, so a choice made for one level does
        // not carry over to the next.
        overrideToggle->SetIsOn(false);
    }
}

bool CreatorUI::TextChanged() {
    const std::string text = inputField ? inputField->text : std::string();
    // Blanks around the number are forgiven, as a typed number often has them.
    std::string_view digits = text;
    // The view is trimmed, not the string, so text must outlive digits. For example, " 12 "
    // becomes "12", while a field of blanks leaves an empty view for ParseInt32.
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) {
        digits.remove_prefix(1);
    }
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) {
        digits.remove_suffix(1);
    }
    const std::optional<std::int32_t> number = ParseInt32(digits);
    if (!number) {
        // The untrimmed text is quoted, and levelNumber keeps its earlier value.
        engine().log().Error("level number \"" + text + "\" is not a 32-bit integer");
        return false;
    }
    levelNumber = *number;
    return true;
}

void CreatorUI::OverrideCheck() {
    overrideFlag = overrideToggle && overrideToggle->IsOn();
}

void CreatorUI::EnterLevelNumber() {
    // A number that does not parse leaves overrideFlag as it was too, so the pair changes together
    // or not at all.
    if (TextChanged()) {
        OverrideCheck();
    }
}

void CreatorUI::DumpState(nlohmann::json& out) const {
    out["levelNumber"] = levelNumber;
    out["overrideFlag"] = overrideFlag;
}

}  // namespace editor
