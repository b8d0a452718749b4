#pragma once

#include <optional>
#include <string>

#include "editor/CreatePictures.hpp"
#include "editor/GridManager.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace editor {

// The editor's figure-file buttons: read "first.txt" and show its figures on the grid one at a
// time, write "data.dat", add the drawn line to "first.txt" as a new figure, clear the grid.
class FigureBrowser : public engine::Component {
public:
    engine::Ref<engine::Button> loadFigures;
    engine::Ref<engine::Button> saveFigures;
    engine::Ref<engine::Button> addFigure;
    engine::Ref<engine::Button> previousFigure;
    engine::Ref<engine::Button> nextFigure;
    engine::Ref<engine::Button> clearGrid;
    engine::Ref<engine::Text> figureLabel;
    engine::Ref<engine::Text> message;

    static void Reflect(engine::TypeBuilder<FigureBrowser>& type);

    void Start() override;
    void DumpState(nlohmann::json& out) const override;

    void LoadFigures();
    void SaveFigures();
    void AddFigure();
    void PreviousFigure();
    void NextFigure();
    void ClearGrid();

    // The figure on show, counted from 0; none before a read.
    std::optional<int> ShownFigure() const { return shown_; }

private:
    int FigureCount() const;
    void ShowFigure(int index);
    void Say(const std::string& text);
    void Wire(const engine::Ref<engine::Button>& button, void (FigureBrowser::*handler)());

    engine::Ref<CreatePictures> pictures_;
    engine::Ref<GridManager> grid_;
    std::optional<int> shown_;
};

}  // namespace editor
