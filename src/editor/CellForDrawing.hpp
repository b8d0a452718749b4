#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"

namespace editor {

// One tile of the editor's grid. The left mouse button marks it (shows `trail`); the right one
// takes the mark off tiles that count as drawn already (`isActive`). The mark is the drawing.
class CellForDrawing : public engine::Component {
public:
    bool isActive = false;
    engine::Ref<engine::GameObject> trail;

    static void Reflect(engine::TypeBuilder<CellForDrawing>& type) {
        type.Field("isActive", &CellForDrawing::isActive).Field("trail", &CellForDrawing::trail);
    }

    // Shows the mark unless the tile counts as drawn.
    void Activate();

    bool IsMarked() const;
    // Used by the figure browser to show a figure read from file, and to clear the drawing.
    void SetMarked(bool marked);

    void OnPointerEnter() override;
    void OnPointerOver() override;
    void OnPointerDown() override;
};

}  // namespace editor
