#pragma once

#include <optional>
#include <string>

#include "editor/GameData.hpp"
#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"

namespace editor {

// The editor scene's root: at start it makes the empty figure record and has the grid built;
// every frame it draws on the tile under the mouse while the left button is held. It owns the
// figure files: "first.txt" is read into AllFigures, AllFigures is written to "data.dat".
class CreatePictures : public engine::Component {
public:
    static constexpr const char* kFiguresFileName = "first.txt";

    std::string gameDataFileName = "data.dat";
    int GridSize = 0;
    // Absent until Start, as the record only exists once the scene runs.
    std::optional<GameData> AllFigures;

    static void Reflect(engine::TypeBuilder<CreatePictures>& type);

    void Start() override;
    void Update() override { HandleInput(); }
    void DumpState(nlohmann::json& out) const override;

    void CreateGrid(int size);
    void HandleInput();
    void FirstTimeReadData();
    void SaveData();
};

}  // namespace editor
