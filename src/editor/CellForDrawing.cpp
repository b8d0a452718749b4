/*
 * Turns pointer events on a tile into a mark, which is nothing more than the trail object being
 * active. Changes go through SetMarked, while isActive is only read here, as the gate that decides
 * which button has an effect.
 */
#include "editor/CellForDrawing.hpp"

#include "editor/VectorText.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/Log.hpp"

namespace editor {
namespace {

bool Held(const engine::Engine& engine, engine::PointerButton button) {
    const auto* input = engine.System<engine::Input>();
    return input != nullptr && input->GetButton(button);
}

bool WentDown(const engine::Engine& engine, engine::PointerButton button) {
    const auto* input = engine.System<engine::Input>();
    return input != nullptr && input->GetButtonDown(button);
}

}  // namespace

void CellForDrawing::Activate() {
    SetMarked(!isActive);
}

bool CellForDrawing::IsMarked() const {
    return trail && trail->ActiveSelf();
}

void CellForDrawing::SetMarked(bool marked) {
    if (trail) {
        trail->SetActive(marked);
    }
}

// A button already held on entry counts, so one drag can mark a row of tiles.
void CellForDrawing::OnPointerEnter() {
    if (Held(engine(), engine::PointerButton::Primary) && !isActive) {
        SetMarked(true);
    }
    if (Held(engine(), engine::PointerButton::Secondary) && isActive) {
        SetMarked(false);
    }
}

void CellForDrawing::OnPointerOver() {
    // The press itself is tested, not the held state, for a click on a tile the pointer has
    // already entered.
    if (WentDown(engine(), engine::PointerButton::Secondary) && isActive) {
        SetMarked(false);
    }
}

void CellForDrawing::OnPointerDown() {
    engine().log().Debug("Down");
    engine().log().Debug(VectorText(transform().Position()));
    if (!isActive) {
        SetMarked(true);
    }
}

}  // namespace editor
