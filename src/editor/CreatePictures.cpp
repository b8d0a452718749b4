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

namespace editor {

void CreatePictures::Reflect(engine::TypeBuilder<CreatePictures>& type) {
    type.Field("gameDataFileName", &CreatePictures::gameDataFileName)
        .Field("GridSize", &CreatePictures::GridSize, engine::AtLeast(0))
        .Operation("FirstTimeReadData", &CreatePictures::FirstTimeReadData)
        .Operation("SaveData", &CreatePictures::SaveData);
}

void CreatePictures::Start() {
    AllFigures = GameData{};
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
        engine().log().Info("Origin: " + VectorText(ray.origin) +
                            ", Dir: " + VectorText(ray.direction));
        return;
    }
    engine::GameObject& object = hit->collider->gameObject();
    if (!object.CompareTag("Cell")) {
        engine().log().Info(object.Tag());
        return;
    }
    if (auto* cell = object.GetComponent<CellForDrawing>()) {
        cell->Activate();
    }
}

void CreatePictures::FirstTimeReadData() {
    const engine::RawFiles& raw = engine().rawFiles();
    const auto path = engine::RawFiles::Join(raw.Root(), kFiguresFileName);
    if (!raw.Exists(path)) {
        engine().log().Error("File does not exists");
        return;
    }
    const auto lines = raw.ReadLines(path);
    if (!lines) {
        return;
    }
    FigureText parsed = ParseFigureLines(*lines);
    for (const FigureLine& line : parsed.lines) {
        if (line.oddTokenCount) {
            engine().log().Error("Неверное количество координат у фигуры");
        }
    }
    if (parsed.error) {
        engine().log().Error("cannot read figures from " + engine::QuotedPath(path) + ": line " +
                             std::to_string(parsed.error->lineNumber) + ": \"" +
                             parsed.error->token + "\" is not a 32-bit integer");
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
}

void CreatePictures::SaveData() {
    const engine::RawFiles& raw = engine().rawFiles();
    const auto path = engine::RawFiles::Join(raw.Root(), gameDataFileName);
    const engine::FileResult written = raw.WriteBinary(path, [this](std::ostream& out) {
        if (AllFigures) {
            WriteGameData(out, *AllFigures);
        }
    });
    if (!written) {
        engine().log().Info("Shit!");
        engine().log().Error(written.error);
    }
}

void CreatePictures::DumpState(nlohmann::json& out) const {
    if (!AllFigures || !AllFigures->allCoordinatesData) {
        out["figures"] = nullptr;
        return;
    }
    out["figures"] = AllFigures->allCoordinatesData->size();
}

}  // namespace editor
