/*
 * Spawns a square of tiles inside a ring of border pieces and keeps references to the tiles for
 * later lookup. CreateGrid works out the corner offset and hands each place to SpawnTileOrBorder,
 * which fills `cells`. Picking a start tile is a separate, armed step: SelectStartPoint sets a
 * flag, Update casts a ray from the pointer while it is set, and FindFirstPoint turns the clicked
 * object back into grid indices. Cell and Drawing give other code checked access to the same
 * tiles.
 */
#include "editor/GridManager.hpp"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "editor/CellForDrawing.hpp"
#include "platform/core/Engine.hpp"
#include "platform/data/SceneData.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/services/Log.hpp"

namespace editor {
namespace {

// The depth of a template's own scale, 1 when its root sets none.
float TemplateScaleZ(const engine::TemplateRef& source) {
    if (!source) {
        return 1.0F;
    }
    const auto scale = source->root.find("scale");
    if (scale == source->root.end() || !scale->is_array() || scale->size() != 3) {
        return 1.0F;
    }
    return (*scale)[2].get<float>();
}

}  // namespace

void GridManager::Reflect(engine::TypeBuilder<GridManager>& type) {
    type.Field("outlinePercent", &GridManager::outlinePercent, engine::Between(0.0, 1.0))
        .Field("Cell3D", &GridManager::Cell3D)
        .Field("Border", &GridManager::Border)
        .Field("playerSize", &GridManager::playerSize)
        .Field("borderSizeForGrid", &GridManager::borderSizeForGrid, engine::AtLeast(0))
        .Field("checkForMouseClick", &GridManager::checkForMouseClick)
        .Field("camera", &GridManager::camera)
        .Field("startIndex", &GridManager::startIndex);
}

// With size 3 and a border of 1, d is -2 and side is 5, so at a playerSize of 1 the pieces sit at
// -2 to 2. An even size has no middle tile: size 4 with the same border runs from -3 to 2.
void GridManager::CreateGrid(int size) {
    engine().log().Debug("CreateGrid");
    // All slots must exist before spawning, because SpawnTileOrBorder assigns by index. A negative
    // size counts as 0 here.
    cells.assign(
        static_cast<std::size_t>(std::max(size, 0)),
        std::vector<engine::Ref<engine::GameObject>>(static_cast<std::size_t>(std::max(size, 0))));
    const int b = borderSizeForGrid;
    const int d = -(b + size / 2);
    const float xStart = playerSize.x * static_cast<float>(d);
    const float yStart = playerSize.y * static_cast<float>(d);
    const int side = size + 2 * b;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            // Tiles are passed with the border width taken off, so that they index `cells` from 0;
            // border pieces keep their place in the full square.
            if (b <= i && i < b + size && b <= j && j < b + size) {
                SpawnTileOrBorder(i - b, j - b, xStart, yStart, true);
            } else {
                SpawnTileOrBorder(i, j, xStart, yStart, false);
            }
        }
    }
    engine().log().Debug("========");
}

void GridManager::SpawnTileOrBorder(int x, int y, float xStart, float yStart, bool tileOrBorder) {
    const engine::TemplateRef& source = tileOrBorder ? Cell3D : Border;
    // Without a template the piece is skipped, and a skipped tile leaves its slot in `cells` null.
    if (!source) {
        return;
    }
    // Border pieces use the depth of Cell3D too, so both kinds lie at the same z.
    const float z = playerSize.z * 0.5F + TemplateScaleZ(Cell3D) * 0.5F;
    // Puts back the border width that CreateGrid took off. With a border of 1, playerSize 1 and
    // xStart -2, tile 0 lands at -1 and border piece 0 at -2.
    const int b = tileOrBorder ? borderSizeForGrid : 0;
    const engine::Vector3 position(playerSize.x * static_cast<float>(b + x) + xStart,
                                   playerSize.y * static_cast<float>(b + y) + yStart, z);
    engine::GameObject* piece = engine::Instantiate(
        engine(), *source, position, glm::identity<engine::Quaternion>(), &gameObject());
    if (piece == nullptr) {
        return;
    }
    // The spacing stays at playerSize while the piece shrinks, which opens the gaps: an
    // outlinePercent of 0.1 gives 0.9 of the width.
    piece->transform().SetLocalScale(engine::Vector3(playerSize.x, playerSize.y, 0.1F) *
                                     (1.0F - outlinePercent));
    if (tileOrBorder) {
        cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = piece;
        // The same form as the tile names in TracePath's messages, so a message can be matched to
        // an object.
        piece->SetName("X: " + std::to_string(x) + " Y: " + std::to_string(y));
    }
}

bool GridManager::SelectStartPoint() {
    checkForMouseClick = true;
    return true;
}

// A miss leaves the earlier startIndex and startPicked_ untouched.
bool GridManager::FindFirstPoint(const engine::GameObject* point) {
    for (std::size_t x = 0; x < cells.size(); ++x) {
        for (std::size_t y = 0; y < cells[x].size(); ++y) {
            // The null test keeps a null `point` from matching an empty slot.
            if (point != nullptr && cells[x][y] == point) {
                startIndex = {static_cast<int>(x), static_cast<int>(y)};
                startPicked_ = true;
                return true;
            }
        }
    }
    return false;
}

void GridManager::Update() {
    if (!checkForMouseClick || !camera) {
        return;
    }
    auto* input = engine().System<engine::Input>();
    auto* physics = engine().System<engine::PhysicsWorld>();
    if (input == nullptr || physics == nullptr) {
        return;
    }
    const engine::Ray ray = camera->ScreenPointToRay(input->PointerPosition());
    const int hits = physics->RayIntersection2D(ray, results);
    // The hit count has to be tested before results[0] is read, as the array may hold no hit from
    // this frame.
    if (hits > 0 && input->GetButtonDown(engine::PointerButton::Primary)) {
        engine::GameObject& hit = results[0].collider->gameObject();
        engine().log().Debug(hit.Name());
        // A click on anything but a tile, such as a border piece, leaves picking armed for another
        // try.
        if (FindFirstPoint(&hit)) {
            checkForMouseClick = false;
        }
    }
}

// Size() bounds both axes because the grid is square. The result can be null inside the range as
// well, for a tile that was not spawned or has been destroyed.
engine::GameObject* GridManager::Cell(int x, int y) const {
    if (x < 0 || y < 0 || x >= Size() || y >= Size()) {
        return nullptr;
    }
    return cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].Get();
}

CellForDrawing* GridManager::Drawing(int x, int y) const {
    engine::GameObject* cell = Cell(x, y);
    return cell != nullptr ? cell->GetComponent<CellForDrawing>() : nullptr;
}

void GridManager::DumpState(nlohmann::json& out) const {
    out["cells"] = Size();
    out["startPicked"] = startPicked_;
}

}  // namespace editor
