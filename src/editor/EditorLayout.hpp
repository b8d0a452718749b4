#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace editor {

// Fits the editor to a desktop window of either shape: the tool panel takes a strip on the
// right of a landscape window or at the bottom of a portrait one, and the camera frames the
// whole grid with its border in the rest. Runs again whenever the window changes size (which
// resets the zoom); in between the zoom buttons own the camera's size.
class EditorLayout : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> panel;
    float panelShare = 0.3F;   // of the window's width (landscape) or height (portrait)
    float marginCells = 0.5F;  // free space around the grid, in grid cells

    static void Reflect(engine::TypeBuilder<EditorLayout>& type) {
        type.Field("camera", &EditorLayout::camera)
            .Field("canvas", &EditorLayout::canvas)
            .Field("panel", &EditorLayout::panel)
            .Field("panelShare", &EditorLayout::panelShare, engine::Between(0.0, 0.9))
            .Field("marginCells", &EditorLayout::marginCells, engine::AtLeast(0.0));
    }

    // A developer tool keeps the whole window: the banner strip goes for the rest of the run.
    void Start() override;
    void Update() override;

    bool Landscape() const { return laidOutFor_.x > laidOutFor_.y; }

private:
    void LayOut(engine::Vector2 screen);
    void FrameGrid(engine::Vector2 screen, engine::Vector2 viewMin, engine::Vector2 viewMax);

    engine::Vector2Int laidOutFor_{0, 0};
};

}  // namespace editor
