/*
 * Runs the editor scene headless and drives it as a user would, with pointer moves, clicks, keys
 * and UI controls, then checks marked tiles, panel messages, log lines and the files in a scratch
 * raw folder. The fixture holds that folder and starts the scene on the first Scene() call, so
 * whatever a test writes before that call is already on disk when the editor starts. Input is
 * followed by Step(), because the scene reacts to it only when a frame runs. The parameterised
 * suite at the end feeds AddFigure drawings it must refuse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EditorTestSupport.hpp"
#include "editor/CellForDrawing.hpp"
#include "editor/CreatorUI.hpp"
#include "editor/FigureBrowser.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiSystem.hpp"

namespace {

using editor::Figure;
using editor_testing::EditorAssets;
using editor_testing::EditorScene;

class Editor : public ::testing::Test {
protected:
    // Two figures, of 2 and 3 points, stand in first.txt before the scene starts. Later tests
    // depend on these counts, for instance "Figure 1 of 2: 2 points" and "Figure 3 added".
    Editor() { assets_.WriteRaw("first.txt", "{0, 0}, {1, 0}\n{5, 5}, {5, 6}, {6, 6}\n"); }

    // Starts the editor on first use and returns the same scene afterwards. Game() and the helpers
    // built on it go through here, so calling one of them also starts the editor. After
    // scene_.reset() the next call opens a fresh editor over the same folder.
    EditorScene& Scene() {
        if (!scene_) {
            scene_ = std::make_unique<EditorScene>(assets_);
        }
        return *scene_;
    }
    testing_support::TestGame& Game() { return Scene().game(); }
    // Scans the whole grid, so a test that expects 4 also proves that no tile outside its path was
    // marked.
    int MarkedCount() {
        int count = 0;
        for (int x = 0; x < Scene().grid().Size(); ++x) {
            for (int y = 0; y < Scene().grid().Size(); ++y) {
                count += Scene().Marked(x, y) ? 1 : 0;
            }
        }
        return count;
    }
    bool Logged(const std::string& text) { return Game().Logged(text); }
    std::string Message() {
        return Scene().Object("Canvas/Panel/Message").GetComponent<engine::Text>()->text;
    }
    // The result of FindFirst is dereferenced unchecked: the editor scene has to contain a
    // CreatorUI.
    editor::CreatorUI& CreatorUi() { return *Game().engine().FindFirst<editor::CreatorUI>(); }

    // Declared before scene_ so that it is destroyed after it: the folder must outlive the editor
    // that works in it.
    EditorAssets assets_;
    std::unique_ptr<EditorScene> scene_;
};

TEST_F(Editor, SceneBuildsItsGridAtStart) {
    EXPECT_EQ(Scene().grid().Size(), 16);
    EXPECT_TRUE(Logged("CreateGrid"));
    EXPECT_TRUE(Logged("========"));
    // AllFigures is set from the start, before anything is loaded. The list inside it,
    // allCoordinatesData, is an optional of its own.
    EXPECT_TRUE(Scene().pictures().AllFigures.has_value());
    EXPECT_EQ(MarkedCount(), 0);
}

// Drag runs a frame on each tile, so the scene sees the pointer over every one of the four. The
// total of 4 together with the four single checks rules out stray marks.
TEST_F(Editor, DraggingWithTheLeftButtonMarksEveryTileOnTheWay) {
    Scene().Drag({{2, 2}, {3, 2}, {4, 2}, {4, 3}});
    EXPECT_EQ(MarkedCount(), 4);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {3, 2}, {4, 2}, {4, 3}}) {
        EXPECT_TRUE(Scene().Marked(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(Logged("Down"));
}

TEST_F(Editor, EnteringTilesWithoutAButtonDoesNothing) {
    for (int x = 0; x < 6; ++x) {
        const engine::Vector2 pixel = Scene().TilePixel(x, 7);
        Game().MovePointer(pixel.x, pixel.y);
        Game().Step();
    }
    EXPECT_EQ(MarkedCount(), 0);
    EXPECT_FALSE(Logged("Down"));
}

// A mark made by the left button is not enough for the right button to clear a tile. The next test
// sets isActive by hand, and there the right button does clear it.
TEST_F(Editor, RightButtonNeverUnmarksTilesThatAreNotDrawnAlready) {
    Scene().Drag({{1, 1}, {1, 2}});
    for (const int y : {1, 2}) {
        const engine::Vector2 pixel = Scene().TilePixel(1, y);
        Game().MovePointer(pixel.x, pixel.y);
        // The button goes down after the move and comes up a frame later, so each tile gets a
        // right press of its own.
        Game().input().SetButtonHeld(engine::PointerButton::Secondary, true);
        Game().Step();
        Game().input().SetButtonHeld(engine::PointerButton::Secondary, false);
        Game().Step();
    }
    EXPECT_TRUE(Scene().Marked(1, 1));
    EXPECT_TRUE(Scene().Marked(1, 2));
}

TEST_F(Editor, RightButtonUnmarksADrawnTileAndTheLeftLeavesItAlone) {
    editor::CellForDrawing& drawn = *Scene().grid().Drawing(3, 3);
    // With isActive set, the left button passes over (3, 3) without marking it, while (3, 4) in
    // the same drag is marked.
    drawn.isActive = true;
    Scene().Drag({{3, 4}, {3, 3}});
    EXPECT_FALSE(Scene().Marked(3, 3));
    // Marked directly, since the drag has just left this tile alone. The right button needs a mark
    // to remove.
    drawn.SetMarked(true);
    const engine::Vector2 pixel = Scene().TilePixel(3, 3);
    Game().MovePointer(pixel.x, pixel.y);
    Game().input().SetButtonHeld(engine::PointerButton::Secondary, true);
    Game().Step();
    EXPECT_FALSE(Scene().Marked(3, 3));
    EXPECT_TRUE(Scene().Marked(3, 4));
}

TEST_F(Editor, HeldLeftButtonOffTheTilesLogsWhatTheRayMet) {
    // Twice tile (0, 0) minus tile (1, 1) lands one diagonal step outside the grid's corner. If
    // the two were at (100, 200) and (160, 260), the result would be (40, 140).
    const engine::Vector2 border =
        Scene().TilePixel(0, 0) - Scene().TilePixel(1, 1) + Scene().TilePixel(0, 0);
    Game().MovePointer(border.x, border.y);
    Game().PressPointer();
    Game().Step();
    EXPECT_TRUE(Logged("Border"));
    // The button is still held from the press above, so this frame casts again, now from a screen
    // corner where there is nothing to meet.
    Game().MovePointer(5.0F, 1915.0F);
    Game().Step();
    const auto lines = Game().LogTexts();
    EXPECT_TRUE(lines.back().starts_with("Origin: (")) << lines.back();
    // The direction is straight ahead even at the corner of the screen, so rays run parallel
    // instead of fanning out. The origin's numbers are left unchecked.
    EXPECT_NE(lines.back().find(", Dir: (0.00, 0.00, 1.00)"), std::string::npos) << lines.back();
}

TEST_F(Editor, SaveArmsThePickingOfTheStartTileAndOpensTheLevelPanel) {
    Scene().Click("Canvas/Panel/Save");
    EXPECT_TRUE(Scene().grid().checkForMouseClick);
    EXPECT_TRUE(Scene().Object("Canvas/Panel/LevelPanel").ActiveSelf());
    EXPECT_FALSE(Scene().Object("Canvas/Panel/SelectStartPoint").ActiveSelf());
    EXPECT_FALSE(CreatorUi().overrideToggle->IsOn());

    // Empty space, then a border piece: neither is a tile, so the picking stays armed.
    Scene().ClickAt({5.0F, 1915.0F});
    const engine::Vector2 border =
        Scene().TilePixel(0, 0) - Scene().TilePixel(1, 1) + Scene().TilePixel(0, 0);
    Scene().ClickAt(border);
    EXPECT_TRUE(Scene().grid().checkForMouseClick);
    // (0, 0) is also what startIndex holds before any pick, so the armed flag above is what really
    // shows that the two clicks were ignored.
    EXPECT_EQ(Scene().grid().startIndex, engine::Vector2Int(0, 0));

    // The first click on a tile stores its index and disarms the picking, so later clicks do not
    // move the start.
    Scene().ClickAt(Scene().TilePixel(3, 5));
    EXPECT_FALSE(Scene().grid().checkForMouseClick);
    EXPECT_EQ(Scene().grid().startIndex, engine::Vector2Int(3, 5));
    EXPECT_TRUE(Logged("X: 3 Y: 5"));
}

// Escape closes the level panel and drops the save it was for; with nothing open it ends the
// editor.
TEST_F(Editor, BackClosesTheLevelPanelThenEndsTheEditor) {
    // Escape is held for one frame and released for another, so the second call counts as a new
    // press and not as the first one still held.
    const auto pressBack = [this] {
        Game().PressKey(engine::Key::Escape);
        Game().Step();
        Game().ReleaseKey(engine::Key::Escape);
        Game().Step();
    };
    Scene().Click("Canvas/Panel/Save");
    Game().Step();
    Scene().Click("Canvas/Panel/LevelPanel/LevelNumber");
    // The field has the focus when Escape arrives, so the test also covers closing the panel while
    // a number is being typed: a single press is enough.
    ASSERT_TRUE(CreatorUi().inputField->IsFocused());
    pressBack();
    EXPECT_FALSE(Scene().Object("Canvas/Panel/LevelPanel").ActiveSelf());
    EXPECT_FALSE(Scene().grid().checkForMouseClick);
    EXPECT_FALSE(Game().engine().QuitRequested());
    pressBack();
    EXPECT_TRUE(Game().engine().QuitRequested());
}

TEST_F(Editor, LevelNumberIsTakenWithTheOverwriteFlagOnlyWhenItParses) {
    editor::CreatorUI& ui = CreatorUi();
    Scene().Click("Canvas/Panel/Save");
    ui.overrideToggle->SetIsOn(true);
    // Blanks around the number are accepted.
    ui.inputField->SetText(" 42 ");
    ui.EnterLevelNumber();
    EXPECT_EQ(ui.levelNumber, 42);
    EXPECT_TRUE(ui.overrideFlag);

    // The toggle is switched off before the bad inputs, so overrideFlag staying true shows that a
    // refused number leaves the flag untouched too.
    ui.overrideToggle->SetIsOn(false);
    // Trailing letters, no text, one more than the largest 32-bit integer (2147483647), and a sign
    // without digits.
    for (const char* text : {"12x", "", "2147483648", "-"}) {
        ui.inputField->SetText(text);
        ui.EnterLevelNumber();
        EXPECT_EQ(ui.levelNumber, 42) << text;
        EXPECT_TRUE(ui.overrideFlag) << text;
        EXPECT_EQ(Game().LogTexts(engine::LogLevel::Error).back(),
                  std::string("level number \"") + text + "\" is not a 32-bit integer");
    }
}

TEST_F(Editor, LevelNumberTypedAndSubmittedInTheField) {
    Scene().Click("Canvas/Panel/Save");
    Game().Step();
    Scene().Click("Canvas/Panel/LevelPanel/LevelNumber");
    ASSERT_TRUE(CreatorUi().inputField->IsFocused());
    // Nothing here calls EnterLevelNumber: submitting the focused field has to reach the level
    // number by itself. Negative numbers are allowed.
    Game().runtime().ui().TypeText("-17");
    Game().runtime().ui().Submit();
    EXPECT_EQ(CreatorUi().levelNumber, -17);
}

TEST_F(Editor, ZoomButtonsStepTheCameraSize) {
    const engine::Camera& camera = *engine::Camera::Main(Game().engine());
    const float fitted = camera.halfHeight;
    // One step is 10, so a fitted size above 20 leaves the view well above zero after zooming in.
    // Starting from 30, the sizes would be 20, 30 and 40.
    ASSERT_GT(fitted, 20.0F);
    Scene().Click("Canvas/Panel/ZoomIn");
    EXPECT_FLOAT_EQ(camera.halfHeight, fitted - 10.0F);
    Scene().Click("Canvas/Panel/ZoomOut");
    Scene().Click("Canvas/Panel/ZoomOut");
    EXPECT_FLOAT_EQ(camera.halfHeight, fitted + 10.0F);
}

TEST_F(Editor, LoadFiguresShowsThemOneAtATime) {
    // A stray mark made before loading. Showing a figure must clear it, otherwise the count below
    // would be 3 and not 2.
    Scene().Drag({{9, 9}});
    Scene().Click("Canvas/Panel/LoadFigures");
    EXPECT_EQ(MarkedCount(), 2);
    EXPECT_TRUE(Scene().Marked(0, 0));
    EXPECT_TRUE(Scene().Marked(1, 0));
    const auto label = [&] {
        return Scene().Object("Canvas/Panel/FigureLabel").GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(label(), "Figure 1 of 2: 2 points");
    Scene().Click("Canvas/Panel/NextFigure");
    EXPECT_EQ(MarkedCount(), 3);
    EXPECT_TRUE(Scene().Marked(5, 6));
    // Already on the last figure: another Next stays there and does not wrap round to the first.
    Scene().Click("Canvas/Panel/NextFigure");
    EXPECT_EQ(label(), "Figure 2 of 2: 3 points");
    Scene().Click("Canvas/Panel/PreviousFigure");
    EXPECT_EQ(label(), "Figure 1 of 2: 2 points");
    Scene().Click("Canvas/Panel/Clear");
    EXPECT_EQ(MarkedCount(), 0);
}

TEST_F(Editor, SaveFiguresWritesTheRecord) {
    Scene().Click("Canvas/Panel/LoadFigures");
    Scene().Click("Canvas/Panel/SaveFigures");
    EXPECT_FALSE(assets_.ReadRaw("data.dat").empty());
    EXPECT_EQ(Message(), "Figures written to data.dat");
}

// A designer opens the editor over a data.dat of four figures and loads a first.txt that does
// not read: the save that follows keeps the four figures until a second save confirms it.
TEST_F(Editor, ASaveAfterAFailedLoadKeepsTheStoredFiguresUntilConfirmed) {
    // Each line holds one pair, so this is four figures of one point.
    assets_.WriteRaw("first.txt", "0 0\n1 1\n2 2\n3 3\n");
    Scene().Click("Canvas/Panel/LoadFigures");
    Scene().Click("Canvas/Panel/SaveFigures");
    const std::string fourFigures = assets_.ReadRaw("data.dat");
    // Closes the first editor. The next Scene() call starts one that has not loaded the four
    // figures, and only data.dat still has them.
    scene_.reset();
    assets_.WriteRaw("first.txt", "0 0\n1 one\n");

    Scene().Click("Canvas/Panel/LoadFigures");
    EXPECT_EQ(Message(), "first.txt not read: see the log");
    Scene().Click("Canvas/Panel/SaveFigures");

    EXPECT_EQ(assets_.ReadRaw("data.dat"), fourFigures);
    EXPECT_EQ(Message(), "data.dat kept: the load failed. Save again to replace it");
    const std::string data = "\"" + (assets_.Raw() / "data.dat").string() + "\"";
    const std::string first = "\"" + (assets_.Raw() / "first.txt").string() + "\"";
    EXPECT_EQ(Game().LogTexts(engine::LogLevel::Warning).back(),
              data + " not replaced: the load failed (" + first + "); save again to replace it");

    // A second save with no load in between is the confirmation, and the stored figures are then
    // replaced.
    Scene().Click("Canvas/Panel/SaveFigures");
    EXPECT_NE(assets_.ReadRaw("data.dat"), fourFigures);
    EXPECT_EQ(Message(), "Figures written to data.dat");
}

TEST_F(Editor, AnEmptyFigureListIsNotSavedOverStoredFiguresUnconfirmed) {
    Scene().Click("Canvas/Panel/LoadFigures");
    Scene().Click("Canvas/Panel/SaveFigures");
    const std::string twoFigures = assets_.ReadRaw("data.dat");
    // An empty file reads without error as a list of no figures, so the save is held back for
    // another reason than after a failed load, and the message says so.
    assets_.WriteRaw("first.txt", "");

    Scene().Click("Canvas/Panel/LoadFigures");
    Scene().Click("Canvas/Panel/SaveFigures");
    EXPECT_EQ(assets_.ReadRaw("data.dat"), twoFigures);
    EXPECT_EQ(Message(), "data.dat kept: no figures to save. Save again to replace it");

    // Loading again starts over: the next save asks again.
    Scene().Click("Canvas/Panel/LoadFigures");
    Scene().Click("Canvas/Panel/SaveFigures");
    EXPECT_EQ(assets_.ReadRaw("data.dat"), twoFigures);
    Scene().Click("Canvas/Panel/SaveFigures");
    EXPECT_EQ(Message(), "Figures written to data.dat");
    EXPECT_NE(assets_.ReadRaw("data.dat"), twoFigures);
}

TEST_F(Editor, TemporaryFilesOfAnInterruptedSaveAreRemovedAtStart) {
    // All three files are written before Scene() starts the editor, because the clean-up happens
    // at its start. The stored text is no valid record, yet it must come through unchanged.
    assets_.WriteRaw("data.dat", "stored record");
    assets_.WriteRaw("data.dat.tmp", std::string(100000, 'r'));
    assets_.WriteRaw("first.txt.tmp", "0 0\n");
    Scene();
    EXPECT_FALSE(std::filesystem::exists(assets_.Raw() / "data.dat.tmp"));
    EXPECT_FALSE(std::filesystem::exists(assets_.Raw() / "first.txt.tmp"));
    EXPECT_EQ(assets_.ReadRaw("data.dat"), "stored record");
    EXPECT_TRUE(Logged("removed \"" + (assets_.Raw() / "data.dat.tmp").string() +
                       "\", left by an interrupted save"));
}

TEST_F(Editor, AddFigureAppendsTheDrawnPathFromItsStartTile) {
    // Drawn from (4, 3) to (2, 2), but the start picked below is (2, 2). The saved points
    // therefore run from the start tile, opposite to the order of drawing.
    Scene().Drag({{4, 3}, {4, 2}, {3, 2}, {2, 2}});
    Scene().Click("Canvas/Panel/Save");
    Scene().ClickAt(Scene().TilePixel(2, 2));
    Scene().Click("Canvas/Panel/AddFigure");

    EXPECT_EQ(assets_.ReadRaw("first.txt"),
              "{0, 0}, {1, 0}\n{5, 5}, {5, 6}, {6, 6}\n{2, 2}, {3, 2}, {4, 2}, {4, 3}\n");
    // LoadFigures was never clicked, yet the list holds the file's two figures as well as the new
    // one.
    const auto& figures = *Scene().pictures().AllFigures->allCoordinatesData;
    ASSERT_EQ(figures.size(), 3U);
    EXPECT_EQ(figures.back(), (Figure{{2, 2}, {3, 2}, {4, 2}, {4, 3}}));
    EXPECT_EQ(Message(), "Figure 3 added: 4 points");
    EXPECT_EQ(MarkedCount(), 4);
    EXPECT_FALSE(std::filesystem::exists(assets_.Raw() / "first.txt.tmp"));
}

// One drawing that AddFigure must refuse. Without a start, Save is not clicked and no tile is
// picked. The message is expected both on the panel and, after "figure not added: ", as the last
// warning.
struct RefusalCase {
    const char* name;
    std::vector<engine::Vector2Int> drawn;  // each tile its own press
    std::optional<engine::Vector2Int> start;
    std::string message;

    friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

class AddFigureRefusal : public Editor, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(AddFigureRefusal, LeavesTheFileAsItWasAndSaysWhy) {
    const std::string before = assets_.ReadRaw("first.txt");
    for (const engine::Vector2Int tile : GetParam().drawn) {
        Scene().Drag({tile});
    }
    if (GetParam().start) {
        Scene().Click("Canvas/Panel/Save");
        Scene().ClickAt(Scene().TilePixel(GetParam().start->x, GetParam().start->y));
    }
    Scene().Click("Canvas/Panel/AddFigure");
    EXPECT_EQ(assets_.ReadRaw("first.txt"), before);
    EXPECT_EQ(Message(), GetParam().message);
    EXPECT_EQ(Game().LogTexts(engine::LogLevel::Warning).back(),
              "figure not added: " + GetParam().message);
}

// In Split, (6, 6) touches neither of the two joined tiles, hence 1 tile not joined. In Branch,
// (2, 1) has three marked neighbours: (1, 1), (3, 1) and (2, 2). In StartInside, (2, 1) has a
// neighbour on both sides, so it is no end. NothingDrawn lacks a start as well, which shows that
// the empty drawing is reported first. The names become test name suffixes, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Drawings, AddFigureRefusal,
    ::testing::Values(
        RefusalCase{"Split",
                    {{1, 1}, {2, 1}, {6, 6}},
                    engine::Vector2Int{1, 1},
                    "The drawing is not one line: 1 marked tiles are not joined to the start "
                    "tile X: 1 Y: 1"},
        RefusalCase{"Branch",
                    {{1, 1}, {2, 1}, {3, 1}, {2, 2}},
                    engine::Vector2Int{1, 1},
                    "The drawing branches at X: 2 Y: 1: draw one line"},
        RefusalCase{"StartInside",
                    {{1, 1}, {2, 1}, {3, 1}},
                    engine::Vector2Int{2, 1},
                    "The start tile X: 2 Y: 1 lies inside the drawing: pick one of its ends"},
        RefusalCase{"NoStart",
                    {{1, 1}},
                    std::nullopt,
                    "No start tile: press Save, then click the first tile of the drawing"},
        RefusalCase{"NothingDrawn",
                    {},
                    std::nullopt,
                    "Nothing is drawn: mark tiles with the left mouse button first"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace
