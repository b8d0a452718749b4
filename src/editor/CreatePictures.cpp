/*
 * Connects the tile grid, the figure text file and the saved record. FirstTimeReadData replaces
 * the figures in AllFigures as a whole or leaves them as they were, and SaveData asks SaveRisk
 * before it writes them out. Two flags carry state between calls, the outcome of the last read and
 * whether a warning is pending, so what a save does depends on the calls before it. Drawing is
 * separate: HandleInput casts a ray from the pointer and changes the tile it hits, not AllFigures.
 */
#include "editor/CreatePictures.hpp"

#include <nlohmann/json.hpp>

#include "editor/CellForDrawing.hpp"
#include "editor/FigureText.hpp"
#include "editor/GridManager.hpp"
#include "editor/VectorText.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/FileIo.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/RawFiles.hpp"
#include "platform/services/ShortText.hpp"

namespace editor {

void CreatePictures::Reflect(engine::TypeBuilder<CreatePictures>& type) {
    type.Field("gameDataFileName", &CreatePictures::gameDataFileName)
        .Field("GridSize", &CreatePictures::GridSize, engine::AtLeast(0))
        .Operation("FirstTimeReadData", &CreatePictures::FirstTimeReadData)
        .Operation("SaveData", &CreatePictures::SaveData);
}

void CreatePictures::Start() {
    AllFigures = GameData{};
    const engine::RawFiles& raw = engine().rawFiles();
    raw.RemoveStaleTemporary(engine::RawFiles::Join(raw.Root(), gameDataFileName));
    raw.RemoveStaleTemporary(engine::RawFiles::Join(raw.Root(), kFiguresFileName));
    CreateGrid(GridSize);
}

void CreatePictures::CreateGrid(int size) {
    if (auto* grid = engine().FindFirst<GridManager>()) {
        grid->CreateGrid(size);
    }
}

void CreatePictures::HandleInput() {
    const auto* input = engine().System<engine::Input>();
    const engine::Camera* camera = engine::Camera::Main(engine());
    auto* physics = engine().System<engine::PhysicsWorld>();
    if (input == nullptr || camera == nullptr || physics == nullptr) {
        return;
    }
    const engine::Ray ray = camera->ScreenPointToRay(input->PointerPosition());
    if (!input->GetButton(engine::PointerButton::Primary)) {
        return;
    }
    const auto hit = physics->Raycast(ray);
    if (!hit) {
        engine().log().Debug("Origin: " + VectorText(ray.origin) +
                             ", Dir: " + VectorText(ray.direction));
        return;
    }
    engine::GameObject& object = hit->collider->gameObject();
    if (!object.CompareTag("Cell")) {
        engine().log().Debug(object.Tag());
        return;
    }
    // This runs again on each frame the button stays down over the tile, so Activate has to give
    // the same result when repeated.
    if (auto* cell = object.GetComponent<CellForDrawing>()) {
        cell->Activate();
    }
}

void CreatePictures::FirstTimeReadData() {
    const engine::RawFiles& raw = engine().rawFiles();
    const auto path = engine::RawFiles::Join(raw.Root(), kFiguresFileName);
    // A new read withdraws a pending confirmation, so a save that is still risky afterwards warns
    // once more.
    confirmationPending_ = false;
    // Failure is assumed up front; each early return below leaves it so, and only the last line
    // clears it.
    lastReadFailed_ = true;
    if (!raw.Exists(path)) {
        engine().log().Error("File does not exists");
        engine().log().Warning("no file " + engine::QuotedPath(path));
        return;
    }
    const auto lines = raw.ReadLines(path);
    if (!lines) {
        return;
    }
    FigureText parsed = ParseFigureLines(*lines);
    for (std::size_t i = 0; i < parsed.lines.size(); ++i) {
        if (parsed.lines[i].oddTokenCount) {
            ReportOddCount(path, i + 1);
        }
    }
    // One bad token rejects the whole file, and the figures of the last good read stay in
    // AllFigures.
    if (parsed.error) {
        engine().log().Error("cannot read figures from " + engine::QuotedPath(path) + ": line " +
                             std::to_string(parsed.error->lineNumber) + ": " +
                             engine::QuotedExcerpt(parsed.error->token) +
                             " is not a 32-bit integer");
        return;
    }
    std::vector<Figure> figures;
    figures.reserve(parsed.lines.size());
    for (FigureLine& line : parsed.lines) {
        figures.push_back(std::move(line.figure));
    }
    if (!AllFigures) {
        AllFigures = GameData{};
    }
    AllFigures->allCoordinatesData = std::move(figures);
    lastReadFailed_ = false;
}

// The designers' message stays as they know it; the line after it says where.
void CreatePictures::ReportOddCount(const std::filesystem::path& path, std::size_t lineNumber) {
    engine().log().Error("Неверное количество координат у фигуры");
    engine().log().Warning(engine::QuotedPath(path) + ": line " + std::to_string(lineNumber) +
                           ": an odd number of coordinates; the last one is left out");
}

// Answers why a save should wait, or nothing when it may go ahead. The failed read is tested
// first, so it holds a save back even when figures from an earlier read are still in memory.
std::optional<std::string> CreatePictures::SaveRisk() const {
    if (lastReadFailed_) {
        return "the load failed";
    }
    const bool noFigures =
        !AllFigures || !AllFigures->allCoordinatesData || AllFigures->allCoordinatesData->empty();
    if (!noFigures) {
        return std::nullopt;
    }
    const engine::RawFiles& raw = engine().rawFiles();
    const auto path = engine::RawFiles::Join(raw.Root(), gameDataFileName);
    if (!raw.Exists(path)) {
        return std::nullopt;
    }
    // A record of no figures may be written over freely; anything else may hold some.
    const engine::FileBytes stored = raw.ReadBytes(path);
    // A file whose bytes cannot be read fails this test as well, and so is kept until the save is
    // confirmed.
    if (stored.bytes && IsRecordOfNoFigures(*stored.bytes)) {
        return std::nullopt;
    }
    return "no figures to save";
}

void CreatePictures::SaveData() {
    const engine::RawFiles& raw = engine().rawFiles();
    const auto path = engine::RawFiles::Join(raw.Root(), gameDataFileName);
    // The first risky call sets the flag and returns; the second finds it set and goes on to
    // write. The risk is worked out afresh on each call, so if figures have been read in between,
    // no confirmation is needed.
    if (const auto risk = SaveRisk(); risk && !confirmationPending_) {
        confirmationPending_ = true;
        lastSave_ = {SaveOutcome::Kind::AwaitingConfirmation, *risk};
        engine().log().Warning(
            engine::QuotedPath(path) + " not replaced: " + *risk + " (" +
            engine::QuotedPath(engine::RawFiles::Join(raw.Root(), kFiguresFileName)) +
            "); save again to replace it");
        return;
    }
    // Cleared before the write, so one confirmation covers one attempt: if the write fails and the
    // risk remains, the next save warns again.
    confirmationPending_ = false;
    const engine::FileResult written = raw.WriteBinary(path, [this](std::ostream& out) {
        // With no record at all the callback adds nothing to the stream.
        if (AllFigures) {
            WriteGameData(out, *AllFigures);
        }
    });
    if (!written) {
        lastSave_ = {SaveOutcome::Kind::Failed, written.error};
        engine().log().Info("Shit!");
        engine().log().Error(written.error);
        return;
    }
    lastSave_ = {SaveOutcome::Kind::Written, {}};
}

void CreatePictures::DumpState(nlohmann::json& out) const {
    if (!AllFigures || !AllFigures->allCoordinatesData) {
        // Null stands for no figure list, which keeps it apart from the 0 of an empty list.
        out["figures"] = nullptr;
        return;
    }
    out["figures"] = AllFigures->allCoordinatesData->size();
}

}  // namespace editor
