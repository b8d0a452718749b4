#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "editor/GameData.hpp"
#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"

namespace editor {

// What the last SaveData did.
struct SaveOutcome {
    enum class Kind { None, Written, AwaitingConfirmation, Failed };
    Kind kind = Kind::None;
    std::string why;  // for AwaitingConfirmation: why the stored figures were kept, in a few words
};

// The editor scene's root: at start it makes the empty figure record, removes what an
// interrupted save left behind and has the grid built; every frame it draws on the tile under
// the mouse while the left button is held. It owns the figure files: "first.txt" is read into
// AllFigures, AllFigures is written to "data.dat".
//
// A save that could replace stored figures with figures the designer may not mean (the last
// read of "first.txt" failed, or there are none to write over a "data.dat" that holds some) is
// held back with a warning; the next save confirms it.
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

    bool LastReadFailed() const { return lastReadFailed_; }
    const SaveOutcome& LastSave() const { return lastSave_; }

private:
    std::optional<std::string> SaveRisk() const;
    void ReportOddCount(const std::filesystem::path& path, std::size_t lineNumber);

    bool lastReadFailed_ = false;
    bool confirmationPending_ = false;
    SaveOutcome lastSave_;
};

}  // namespace editor
