#include "editor/EditorLayout.hpp"

#include <algorithm>

#include "editor/CreatePictures.hpp"
#include "editor/GridManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/AdsService.hpp"

namespace editor {

void EditorLayout::Start() {
    engine().ads().HideBanner();
}

void EditorLayout::Update() {
    const auto* input = engine().System<engine::Input>();
    if (input == nullptr || input->ScreenSize() == laidOutFor_) {
        return;
    }
    laidOutFor_ = input->ScreenSize();
    LayOut(engine::Vector2(laidOutFor_));
}

void EditorLayout::LayOut(engine::Vector2 screen) {
    const bool landscape = screen.x > screen.y;
    if (canvas) {
        // The panel's rows are laid out for the reference height, so the canvas follows the
        // window's height; only a window narrower than 9:16 follows its width, so that the
        // rows keep their full width there.
        const bool narrow = screen.y * 9.0F > screen.x * 16.0F;
        canvas->match = narrow ? engine::CanvasMatch::width : engine::CanvasMatch::height;
    }
    if (panel) {
        panel->anchorMin = landscape ? glm::vec2(1.0F - panelShare, 0.0F) : glm::vec2(0.0F);
        panel->anchorMax = landscape ? glm::vec2(1.0F) : glm::vec2(1.0F, panelShare);
        panel->pivot = glm::vec2(0.5F);
        panel->size = glm::vec2(0.0F);
        panel->position = glm::vec2(0.0F);
    }
    const engine::Vector2 viewMin =
        landscape ? engine::Vector2(0.0F) : engine::Vector2(0.0F, screen.y * panelShare);
    const engine::Vector2 viewMax =
        landscape ? engine::Vector2(screen.x * (1.0F - panelShare), screen.y) : screen;
    FrameGrid(screen, viewMin, viewMax);
}

void EditorLayout::FrameGrid(engine::Vector2 screen, engine::Vector2 viewMin,
                             engine::Vector2 viewMax) {
    const auto* pictures = engine().FindFirst<CreatePictures>();
    const auto* grid = engine().FindFirst<GridManager>();
    if (!camera || pictures == nullptr || grid == nullptr) {
        return;
    }
    // The pieces span cells d .. d + side - 1 along each axis (see GridManager::CreateGrid).
    const int size = pictures->GridSize;
    const int border = grid->borderSizeForGrid;
    const float side = static_cast<float>(size + 2 * border);
    const float firstCell = static_cast<float>(-(border + size / 2));
    const engine::Vector2 pitch(grid->playerSize.x, grid->playerSize.y);
    const engine::Vector2 centre = pitch * (firstCell + (side - 1.0F) * 0.5F);
    const engine::Vector2 extent = pitch * (side + 2.0F * marginCells);
    const engine::Vector2 view = viewMax - viewMin;
    if (view.x <= 0.0F || view.y <= 0.0F) {
        return;
    }
    const float unitsPerPixel = std::max(extent.x / view.x, extent.y / view.y);
    camera->halfHeight = unitsPerPixel * screen.y * 0.5F;
    // The camera's centre sits at the window's centre; shift it so the grid's centre lands on
    // the centre of the free part instead.
    const engine::Vector2 shift = ((viewMin + viewMax) * 0.5F - screen * 0.5F) * unitsPerPixel;
    engine::Transform& rig = camera->transform();
    const engine::Vector3 position = rig.Position();
    rig.SetPosition({centre.x - shift.x, centre.y - shift.y, position.z});
}

}  // namespace editor
