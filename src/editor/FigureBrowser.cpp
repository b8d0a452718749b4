/*
 * Steps through the figures held by CreatePictures and turns the marks on the grid into new ones.
 * Loading, stepping and adding lead to ShowFigure when there is a figure to show; it repaints the
 * grid and sets shown_, the zero-based index the stepping buttons start from. Adding goes through
 * the text file: the marks are traced into a path, the path is appended as a line and the file is
 * read again. Start has to run first, since it finds the other components and subscribes the
 * buttons.
 */
#include "editor/FigureBrowser.hpp"

#include <nlohmann/json.hpp>
#include <variant>

#include "editor/CellForDrawing.hpp"
#include "editor/FigurePath.hpp"
#include "editor/FigureText.hpp"
#include "platform/core/Engine.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/RawFiles.hpp"

namespace editor {

void FigureBrowser::Reflect(engine::TypeBuilder<FigureBrowser>& type) {
    type.Field("loadFigures", &FigureBrowser::loadFigures)
        .Field("saveFigures", &FigureBrowser::saveFigures)
        .Field("addFigure", &FigureBrowser::addFigure)
        .Field("previousFigure", &FigureBrowser::previousFigure)
        .Field("nextFigure", &FigureBrowser::nextFigure)
        .Field("clearGrid", &FigureBrowser::clearGrid)
        .Field("figureLabel", &FigureBrowser::figureLabel)
        .Field("message", &FigureBrowser::message);
}

void FigureBrowser::Start() {
    pictures_ = engine().FindFirst<CreatePictures>();
    grid_ = engine().FindFirst<GridManager>();
    Wire(loadFigures, &FigureBrowser::LoadFigures);
    Wire(saveFigures, &FigureBrowser::SaveFigures);
    Wire(addFigure, &FigureBrowser::AddFigure);
    Wire(previousFigure, &FigureBrowser::PreviousFigure);
    Wire(nextFigure, &FigureBrowser::NextFigure);
    Wire(clearGrid, &FigureBrowser::ClearGrid);
}

// One member function pointer per button keeps the subscriptions alike; a button that is not set
// is skipped.
void FigureBrowser::Wire(const engine::Ref<engine::Button>& button,
                         void (FigureBrowser::*handler)()) {
    if (button) {
        button->clicked.Subscribe(*this, [this, handler] { (this->*handler)(); });
    }
}

int FigureBrowser::FigureCount() const {
    if (!pictures_ || !pictures_->AllFigures || !pictures_->AllFigures->allCoordinatesData) {
        return 0;
    }
    return static_cast<int>(pictures_->AllFigures->allCoordinatesData->size());
}

void FigureBrowser::LoadFigures() {
    if (!pictures_) {
        return;
    }
    // The read can succeed and still log faults, such as an odd number of coordinates. Comparing
    // the log's count before and after is how these are noticed.
    const auto before = engine().log().Written();
    pictures_->FirstTimeReadData();
    const bool troubled = engine().log().Written() != before;
    if (pictures_->LastReadFailed()) {
        // The figures on show, if any, are still those of the last good read.
        if (FigureCount() == 0 && figureLabel) {
            figureLabel->text = "No figures";
        }
        Say("first.txt not read: see the log");
        return;
    }
    if (FigureCount() == 0) {
        // With no index set, the previous and next buttons have nothing to step from.
        shown_.reset();
        if (figureLabel) {
            figureLabel->text = "No figures";
        }
        Say("first.txt holds no figures");
        return;
    }
    ShowFigure(0);
    Say(troubled ? "Figures read, with faults: see the log" : "Figures read from first.txt");
}

void FigureBrowser::SaveFigures() {
    if (!pictures_) {
        return;
    }
    pictures_->SaveData();
    // SaveData sets this outcome on each of its paths, so it has to be read after the call.
    const SaveOutcome& outcome = pictures_->LastSave();
    switch (outcome.kind) {
        case SaveOutcome::Kind::Written:
            Say("Figures written to data.dat");
            return;
        case SaveOutcome::Kind::AwaitingConfirmation:
            Say("data.dat kept: " + outcome.why + ". Save again to replace it");
            return;
        case SaveOutcome::Kind::None:
        case SaveOutcome::Kind::Failed:
            Say("data.dat not written: see the log");
            return;
    }
}

void FigureBrowser::AddFigure() {
    if (!pictures_ || !grid_) {
        return;
    }
    // The marks are indexed by x and then y, in a square of Size() by Size(); a position with no
    // cell counts as unmarked.
    MarkGrid marks(static_cast<std::size_t>(grid_->Size()),
                   std::vector<bool>(static_cast<std::size_t>(grid_->Size())));
    for (int x = 0; x < grid_->Size(); ++x) {
        for (int y = 0; y < grid_->Size(); ++y) {
            const CellForDrawing* cell = grid_->Drawing(x, y);
            marks[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
                cell != nullptr && cell->IsMarked();
        }
    }
    // The picked tile is passed on only when there is one; otherwise TracePath gets no start.
    const auto start =
        grid_->StartPicked()
            ? std::optional<FigurePoint>(FigurePoint{grid_->startIndex.x, grid_->startIndex.y})
            : std::nullopt;
    const auto traced = TracePath(marks, start);
    // The result holds either a refusal in words or the figure. A refusal leaves the file and the
    // list untouched.
    if (const auto* refusal = std::get_if<std::string>(&traced)) {
        engine().log().Warning("figure not added: " + *refusal);
        Say(*refusal);
        return;
    }
    const Figure& figure = std::get<Figure>(traced);
    const engine::RawFiles& raw = engine().rawFiles();
    const auto path = engine::RawFiles::Join(raw.Root(), CreatePictures::kFiguresFileName);
    const engine::FileResult appended = raw.AppendLine(path, FormatFigureLine(figure));
    if (!appended) {
        engine().log().Error("figure not added: " + appended.error);
        Say("Figure not added: see the log");
        return;
    }
    engine().log().Info("figure of " + std::to_string(figure.size()) + " points added to " +
                        engine::QuotedPath(path));
    // The list is rebuilt from the file instead of being extended in memory. This read also
    // withdraws a save that was waiting for confirmation.
    pictures_->FirstTimeReadData();
    if (FigureCount() > 0) {
        // The appended line comes back as the last figure, so after a good read of 5 figures index
        // 4 is shown.
        ShowFigure(FigureCount() - 1);
    }
    Say("Figure " + std::to_string(FigureCount()) + " added: " + std::to_string(figure.size()) +
        " points");
}

void FigureBrowser::PreviousFigure() {
    if (shown_ && *shown_ > 0) {
        ShowFigure(*shown_ - 1);
    }
}

void FigureBrowser::NextFigure() {
    // With 3 figures and index 2 on show, 2 + 1 is not below 3, so the last figure stays.
    if (shown_ && *shown_ + 1 < FigureCount()) {
        ShowFigure(*shown_ + 1);
    }
}

// Only the marks go; shown_ is kept, so stepping goes on from the same figure after the grid is
// cleared.
void FigureBrowser::ClearGrid() {
    if (!grid_) {
        return;
    }
    for (int x = 0; x < grid_->Size(); ++x) {
        for (int y = 0; y < grid_->Size(); ++y) {
            if (CellForDrawing* cell = grid_->Drawing(x, y)) {
                cell->SetMarked(false);
            }
        }
    }
}

// The index is used unchecked, so it must lie in 0 to FigureCount() - 1 and the figure list must
// exist.
void FigureBrowser::ShowFigure(int index) {
    // Marks left from the last figure or from drawing would mix with this one, and AddFigure would
    // trace them together.
    ClearGrid();
    shown_ = index;
    const Figure& figure =
        (*pictures_->AllFigures->allCoordinatesData)[static_cast<std::size_t>(index)];
    int outside = 0;
    for (const FigurePoint& point : figure) {
        if (CellForDrawing* cell = grid_ ? grid_->Drawing(point[0], point[1]) : nullptr) {
            cell->SetMarked(true);
        } else {
            // Points without a cell are counted, not dropped silently. At index 0 of 3, a figure
            // of 7 points with 2 such points reads "Figure 1 of 3: 7 points, 2 off the grid".
            ++outside;
        }
    }
    if (!figureLabel) {
        return;
    }
    figureLabel->text = "Figure " + std::to_string(index + 1) + " of " +
                        std::to_string(FigureCount()) + ": " + std::to_string(figure.size()) +
                        " points";
    if (outside > 0) {
        figureLabel->text += ", " + std::to_string(outside) + " off the grid";
    }
}

void FigureBrowser::Say(const std::string& text) {
    if (message) {
        message->text = text;
    }
}

void FigureBrowser::DumpState(nlohmann::json& out) const {
    out["shownFigure"] = shown_ ? nlohmann::json(*shown_) : nlohmann::json(nullptr);
}

}  // namespace editor
