#pragma once

#include <filesystem>
#include <string>

#include "TestGame.hpp"
#include "editor/CreatePictures.hpp"
#include "editor/GridManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/MathUtil.hpp"

namespace editor_testing {

// A scratch assets folder: the shipped scenes and templates linked in, and a raw folder of the
// test's own, so the editor's files are written there and never into the source tree.
class EditorAssets {
public:
    EditorAssets();

    const std::filesystem::path& Root() const { return folder_.Path(); }
    std::filesystem::path Raw() const { return folder_.Path() / "raw"; }
    void WriteRaw(const std::string& name, const std::string& text) const;
    std::string ReadRaw(const std::string& name) const;

private:
    testing_support::TempFolder folder_;
};

// The editor scene as a player opens it, two frames in (the grid is built in the first).
class EditorScene {
public:
    explicit EditorScene(const EditorAssets& assets);

    testing_support::TestGame& game() { return game_; }
    editor::CreatePictures& pictures() {
        return *game_.engine().FindFirst<editor::CreatePictures>();
    }
    editor::GridManager& grid() { return *game_.engine().FindFirst<editor::GridManager>(); }
    engine::GameObject& Object(const std::string& path);

    // Pixels of a tile's centre on the headless 1080 x 1920 screen.
    engine::Vector2 TilePixel(int x, int y);
    bool Marked(int x, int y);
    // The left button pressed on the first tile, moved over the others, then released.
    void Drag(std::initializer_list<engine::Vector2Int> tiles);
    // A press and a release over a UI control, a frame each.
    void Click(const std::string& controlPath);
    void ClickAt(engine::Vector2 pixel);

private:
    testing_support::TestGame game_;
};

}  // namespace editor_testing
