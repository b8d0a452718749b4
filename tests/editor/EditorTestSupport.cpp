/*
 * Builds the scratch assets folder and turns tile coordinates and control paths into pointer input
 * on a running editor scene. Tiles go through the main camera to pixels and controls through their
 * screen rectangle; both end in pointer moves and presses, with a frame run after each change.
 */
#include "EditorTestSupport.hpp"

#include <fstream>
#include <sstream>

#include "editor/CellForDrawing.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/RectTransform.hpp"

namespace editor_testing {

EditorAssets::EditorAssets() {
    const std::filesystem::path shipped = testing_support::ShippedAssets();
    for (const char* folder : {"scenes", "templates", "fonts", "icons", "sounds"}) {
        std::filesystem::create_directory_symlink(shipped / folder, folder_.Path() / folder);
    }
    // A real folder, unlike the links above, so writes stay in the scratch folder.
    std::filesystem::create_directory(Raw());
}

void EditorAssets::WriteRaw(const std::string& name, const std::string& text) const {
    folder_.Write("raw/" + name, text);
}

// A missing file gives an empty string, just as an empty one does.
std::string EditorAssets::ReadRaw(const std::string& name) const {
    std::ifstream file(Raw() / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

EditorScene::EditorScene(const EditorAssets& assets) : game_(assets.Root()) {
    game_.Start("editor");
    game_.Step(2);
}

// The path must exist in the scene. If several objects share it, the last one is returned.
engine::GameObject& EditorScene::Object(const std::string& path) {
    engine::GameObject* found = nullptr;
    for (engine::GameObject* object : game_.engine().AllObjects()) {
        if (object->Path() == path) {
            found = object;
        }
    }
    return *found;
}

engine::Vector2 EditorScene::TilePixel(int x, int y) {
    const engine::Camera* camera = engine::Camera::Main(game_.engine());
    const engine::Vector3 screen =
        camera->WorldToScreenPoint(grid().Cell(x, y)->transform().Position());
    return {screen.x, screen.y};
}

bool EditorScene::Marked(int x, int y) {
    return grid().Drawing(x, y)->IsMarked();
}

void EditorScene::Drag(std::initializer_list<engine::Vector2Int> tiles) {
    bool first = true;
    for (const engine::Vector2Int tile : tiles) {
        const engine::Vector2 pixel = TilePixel(tile.x, tile.y);
        game_.MovePointer(pixel.x, pixel.y);
        // Pressed only once the pointer is on the first tile, so the press lands there.
        if (first) {
            game_.PressPointer();
            first = false;
        }
        game_.Step();
    }
    game_.ReleasePointer();
    game_.Step();
}

void EditorScene::Click(const std::string& controlPath) {
    const engine::PixelRect& rect =
        Object(controlPath).GetComponent<engine::RectTransform>()->ScreenRect();
    // The middle of the control: position (100, 200) and size (80, 40) give (140, 220).
    ClickAt(rect.position + rect.size * 0.5F);
}

void EditorScene::ClickAt(engine::Vector2 pixel) {
    game_.MovePointer(pixel.x, pixel.y);
    game_.PressPointer();
    game_.Step();
    game_.ReleasePointer();
    game_.Step();
}

}  // namespace editor_testing
