#include <gtest/gtest.h>

#include "EditorTestSupport.hpp"
#include "editor/CreatorUI.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace {

using editor_testing::EditorAssets;
using editor_testing::EditorScene;

struct WindowCase {
    const char* name;
    engine::Vector2Int screen;
    engine::Vector2 freeMin;  // the part of the window the panel leaves to the grid
    engine::Vector2 freeMax;
    engine::PixelRect panel;

    friend void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }
};

class EditorWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(EditorWindow, GridFillsThePartThePanelLeavesFree) {
    const WindowCase& c = GetParam();
    EditorAssets assets;
    EditorScene scene(assets);
    scene.game().input().SetScreenSize(c.screen);
    scene.game().Step(2);

    const engine::Camera& camera = *engine::Camera::Main(scene.game().engine());
    const int last = scene.grid().Size() - 1;
    // The border ring lies one pitch (2) beyond the outer tiles; half a cell of margin remains.
    const engine::Vector3 low = camera.WorldToScreenPoint(
        scene.grid().Cell(0, 0)->transform().Position() - engine::Vector3(3.0F, 3.0F, 0.0F));
    const engine::Vector3 high = camera.WorldToScreenPoint(
        scene.grid().Cell(last, last)->transform().Position() + engine::Vector3(3.0F, 3.0F, 0.0F));
    EXPECT_GE(low.x, c.freeMin.x - 0.5F);
    EXPECT_GE(low.y, c.freeMin.y - 0.5F);
    EXPECT_LE(high.x, c.freeMax.x + 0.5F);
    EXPECT_LE(high.y, c.freeMax.y + 0.5F);
    // Centred in the free part; on its shorter side, 18 cells of pieces and half a cell of margin
    // on either hand.
    EXPECT_NEAR(low.x + high.x, c.freeMin.x + c.freeMax.x, 1.0F);
    EXPECT_NEAR(low.y + high.y, c.freeMin.y + c.freeMax.y, 1.0F);
    const engine::Vector2 free = c.freeMax - c.freeMin;
    const float shorter = std::min(free.x, free.y);
    EXPECT_NEAR(std::min(high.x - low.x, high.y - low.y), shorter * 18.0F / 19.0F, 1.0F);

    const engine::PixelRect& panel =
        scene.Object("Canvas/Panel").GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(panel.position.x, c.panel.position.x, 0.5F);
    EXPECT_NEAR(panel.position.y, c.panel.position.y, 0.5F);
    EXPECT_NEAR(panel.size.x, c.panel.size.x, 0.5F);
    EXPECT_NEAR(panel.size.y, c.panel.size.y, 0.5F);

    // The level panel opens below the buttons and still fits inside the tool panel.
    scene.game().engine().FindFirst<editor::CreatorUI>()->Save();
    scene.game().Step();
    const engine::PixelRect& level =
        scene.Object("Canvas/Panel/LevelPanel").GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GE(level.position.y, panel.position.y - 0.5F);
    EXPECT_LE(level.Max().y, panel.Max().y + 0.5F);
    EXPECT_GT(level.size.y, 0.0F);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, EditorWindow,
    ::testing::Values(
        WindowCase{"Portrait", {1080, 1920}, {0, 576}, {1080, 1920}, {{0, 0}, {1080, 576}}},
        WindowCase{"Landscape", {1600, 900}, {0, 0}, {1120, 900}, {{1120, 0}, {480, 900}}},
        WindowCase{"Square", {800, 800}, {0, 240}, {800, 800}, {{0, 0}, {800, 240}}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

}  // namespace
