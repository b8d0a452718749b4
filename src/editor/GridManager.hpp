#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/data/Template.hpp"
#include "platform/physics/RaycastHit.hpp"
#include "platform/render/Camera.hpp"

namespace editor {

class CellForDrawing;

// Builds the editor's grid of tiles with its ring of border pieces, centred on the origin, and
// picks the start tile of a figure with the next left click once SelectStartPoint arms it.
class GridManager : public engine::Component {
public:
    float outlinePercent = 0.0F;
    engine::TemplateRef Cell3D;
    engine::TemplateRef Border;
    engine::Vector3 playerSize{1.0F};
    int borderSizeForGrid = 0;
    bool checkForMouseClick = false;
    engine::Ref<engine::Camera> camera;
    engine::Vector2Int startIndex{0, 0};

    static void Reflect(engine::TypeBuilder<GridManager>& type);

    void CreateGrid(int size);
    void SpawnTileOrBorder(int x, int y, float xStart, float yStart, bool tileOrBorder);
    bool SelectStartPoint();
    bool FindFirstPoint(const engine::GameObject* point);

    void Update() override;
    void DumpState(nlohmann::json& out) const override;

    // The tiles, indexed [x][y]; a tile destroyed with its scene reads as null.
    int Size() const { return static_cast<int>(cells.size()); }
    engine::GameObject* Cell(int x, int y) const;
    CellForDrawing* Drawing(int x, int y) const;
    // True once a start tile was picked since the scene began.
    bool StartPicked() const { return startPicked_; }

private:
    std::vector<std::vector<engine::Ref<engine::GameObject>>> cells;
    // Only the nearest hit of the picking ray is used.
    std::array<engine::RaycastHit2D, 1> results{};
    bool startPicked_ = false;
};

}  // namespace editor
