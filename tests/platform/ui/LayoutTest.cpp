/*
 * Checks where the UI puts things, first on single components and then in a loaded scene. The
 * plain tests fill in a RectTransform, Canvas or Image by hand and compare the result with tables
 * of worked values. The UiLayout tests take the scene that UiFixture has loaded and stepped once,
 * ask the UiSystem which control lies under a pixel, and read screen rectangles back. After
 * changing the screen size or switching a control off, they call Layout before looking at the
 * result. A larger y is higher up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include "UiFixture.hpp"

#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"

namespace {

using engine::PixelRect;
using testing_support::UiFixture;

// Anchors are fractions of the parent and pivot is a fraction of the rectangle itself. scale turns
// size and position into pixels, while ownScale enlarges the rectangle about its pivot.
struct PlaceCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, size, position;
    float scale;
    glm::vec2 ownScale;
    PixelRect expected;
};

// In the centred case the anchor lies at 100 + 0.5 * 400 = 300 and 200 + 0.5 * 800 = 600; taking
// off half of 100 x 50 gives the corner (250, 575). With a margin, the negative size shrinks the
// anchored span after scaling: 400 - 20 * 2 = 360 and 800 - 40 * 2 = 720.
TEST(RectTransformPlace, AnchorsPivotSizeAndPositionInsideTheParent) {
    // The parent lies away from the origin, so a placement that dropped its offset would miss the
    // expected corners.
    const PixelRect parent{{100, 200}, {400, 800}};
    const PlaceCase cases[] = {
        {"centred",
         {0.5F, 0.5F},
         {0.5F, 0.5F},
         {0.5F, 0.5F},
         {100, 50},
         {0, 0},
         1,
         {1, 1},
         {{250, 575}, {100, 50}}},
        {"moved and scaled to the screen",
         {0.5F, 0.5F},
         {0.5F, 0.5F},
         {0.5F, 0.5F},
         {100, 50},
         {20, -10},
         0.5F,
         {1, 1},
         {{285, 582.5F}, {50, 25}}},
        {"pinned top-left by its corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {60, 40},
         {10, -10},
         1,
         {1, 1},
         {{110, 950}, {60, 40}}},
        {"stretched over the parent",
         {0, 0},
         {1, 1},
         {0.5F, 0.5F},
         {0, 0},
         {0, 0},
         1,
         {1, 1},
         parent},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5F, 0.5F},
         {-20, -40},
         {0, 0},
         2,
         {1, 1},
         {{120, 240}, {360, 720}}},
        {"bottom bar",
         {0, 0},
         {1, 0},
         {0.5F, 0},
         {0, 100},
         {0, 0},
         1,
         {1, 1},
         {{100, 200}, {400, 100}}},
        {"popped to double size about the pivot",
         {0.5F, 0.5F},
         {0.5F, 0.5F},
         {0, 0},
         {100, 50},
         {0, 0},
         1,
         {2, 2},
         {{300, 600}, {200, 100}}},
    };
    for (const PlaceCase& c : cases) {
        engine::RectTransform rect;
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.size = c.size;
        rect.position = c.position;
        const PixelRect placed = rect.Place(parent, c.scale, c.ownScale);
        EXPECT_FLOAT_EQ(placed.position.x, c.expected.position.x) << c.name;
        EXPECT_FLOAT_EQ(placed.position.y, c.expected.position.y) << c.name;
        EXPECT_FLOAT_EQ(placed.size.x, c.expected.size.x) << c.name;
        EXPECT_FLOAT_EQ(placed.size.y, c.expected.size.y) << c.name;
    }
}

// The reference is 1080 x 1920, so a width of 540 gives 540 / 1080 = 0.5. The same 1080 x 1000
// window scales by 1 or by 1000 / 1920, depending on the side that is matched.
TEST(CanvasScale, FollowsTheMatchedSideOfTheReference) {
    engine::Canvas canvas;
    canvas.match = engine::CanvasMatch::width;
    EXPECT_FLOAT_EQ(canvas.ScaleFor({540, 960}), 0.5F);
    EXPECT_FLOAT_EQ(canvas.ScaleFor({1080, 1000}), 1.0F);  // a wide window keeps the width
    canvas.match = engine::CanvasMatch::height;
    EXPECT_FLOAT_EQ(canvas.ScaleFor({1080, 1000}), 1000.0F / 1920.0F);
}

// A column keeps the UI of a phone in any window: the whole of a tall window, a 9:16 column in
// the middle of a wider one, and a full-window canvas over everything at the column's scale.
TEST(CanvasColumn, IsTheWholeOfATallWindowAndAPortraitColumnOfAWideOne) {
    struct Case {
        glm::vec2 screen;
        float scale;
        PixelRect area;
    };
    // The scale is the smaller of width / 1080 and height / 1920. For 1280 x 720 that is 720 /
    // 1920 = 0.375, so the column is 1080 * 0.375 = 405 wide and starts at (1280 - 405) / 2 =
    // 437.5.
    const std::vector<Case> cases = {
        {{540, 960}, 0.5F, {{0, 0}, {540, 960}}},
        {{540, 1260}, 0.5F, {{0, 0}, {540, 1260}}},
        {{960, 1280}, 1280.0F / 1920.0F, {{120, 0}, {720, 1280}}},
        {{1280, 720}, 0.375F, {{437.5F, 0}, {405, 720}}},
        {{844, 390}, 390.0F / 1920.0F, {{312.3125F, 0}, {219.375F, 390}}},
    };
    for (const Case& c : cases) {
        engine::Canvas canvas;
        const std::string where = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
        EXPECT_FLOAT_EQ(canvas.ScaleFor(c.screen), c.scale) << where;
        const PixelRect area = canvas.AreaFor(c.screen);
        EXPECT_FLOAT_EQ(area.position.x, c.area.position.x) << where;
        EXPECT_FLOAT_EQ(area.size.x, c.area.size.x) << where;
        EXPECT_FLOAT_EQ(area.size.y, c.area.size.y) << where;
        // Switching to the full window widens the area but keeps the column's scale, so both kinds
        // of canvas draw at one size.
        canvas.fullWindow = true;
        EXPECT_FLOAT_EQ(canvas.ScaleFor(c.screen), c.scale) << where;
        EXPECT_FLOAT_EQ(canvas.AreaFor(c.screen).size.x, c.screen.x) << where;
    }
}

TEST(ImageFill, VisibleFractionIsTheClampedAmountOfAFilledImage) {
    struct Case {
        engine::FillMethod method;
        float amount;
        float visible;
    };
    // Without a fill method the amount has no effect. NaN has to come out as 0: it compares equal
    // to nothing, so a NaN that passed through the clamp would fail both checks below.
    const Case cases[] = {
        {engine::FillMethod::None, 0.3F, 1.0F},
        {engine::FillMethod::Horizontal, 0.3F, 0.3F},
        {engine::FillMethod::Vertical, -0.5F, 0.0F},
        {engine::FillMethod::Radial, 1.7F, 1.0F},
        {engine::FillMethod::Radial, std::nanf(""), 0.0F},
    };
    for (const Case& c : cases) {
        engine::Image image;
        image.fillMethod = c.method;
        image.fillAmount = c.amount;
        EXPECT_FLOAT_EQ(image.VisibleFraction(), c.visible) << c.amount;
        EXPECT_FLOAT_EQ(image.Fill().amount, c.visible);
    }
}

using UiLayout = UiFixture;

TEST_F(UiLayout, HitTestFindsTheTopmostActiveControl) {
    struct Case {
        glm::vec2 pixel;
        const char* expected;  // nullptr: nothing
    };
    // Front covers x 540-940 and y 860-1060, with the right and top edges outside. The inactive
    // Hidden covers the whole canvas, so the empty corner at (20, 20) also shows that it takes no
    // hits.
    const Case cases[] = {
        {{400, 960}, "Play"},    // Play alone
        {{600, 960}, "Front"},   // both; Front comes later, so it lies on top
        {{939, 1059}, "Front"},  // the last pixel inside
        {{940, 960}, nullptr},   // just past Front's right edge
        {{200, 1600}, "Sound"},  // the check mark inside has no control of its own
        {{540, 1400}, "Number"}, {{540, 400}, "Mode"}, {{20, 20}, nullptr},
    };
    engine::UiSystem& ui = game->runtime().ui();
    for (const Case& c : cases) {
        const engine::Selectable* hit = ui.HitTest(c.pixel);
        if (c.expected == nullptr) {
            EXPECT_EQ(hit, nullptr) << c.pixel.x << "," << c.pixel.y;
        } else {
            ASSERT_NE(hit, nullptr) << c.expected;
            EXPECT_EQ(hit->gameObject().Name(), c.expected);
        }
    }
}

TEST_F(UiLayout, ScalesToTheRealScreen) {
    // Half the reference size halves everything: Play's centre moves to (270, 480) and its size to
    // 200 x 100, which puts the corner at (170, 430). Mark stretches over Sound, whose top lies at
    // 960 - 110 = 850 and whose bottom is therefore at 750.
    game->input().SetScreenSize({540, 960});
    game->runtime().ui().Layout();
    const PixelRect play = Get<engine::RectTransform>("Canvas/Play").ScreenRect();
    EXPECT_FLOAT_EQ(play.position.x, 170.0F);
    EXPECT_FLOAT_EQ(play.position.y, 430.0F);
    EXPECT_FLOAT_EQ(play.size.x, 200.0F);
    const PixelRect mark = Get<engine::RectTransform>("Canvas/Sound/Mark").ScreenRect();
    EXPECT_FLOAT_EQ(mark.position.x, 50.0F);
    EXPECT_FLOAT_EQ(mark.position.y, 750.0F);
    EXPECT_FLOAT_EQ(mark.size.y, 100.0F);
}

TEST_F(UiLayout, DeactivatedControlsLeaveTheLayout) {
    engine::UiSystem& ui = game->runtime().ui();
    game->engine().ActiveScene()->Find("Canvas/Front")->SetActive(false);
    ui.Layout();
    EXPECT_EQ(ui.HitTest({600, 960})->gameObject().Name(), "Play");
    // This disables the component while its object stays active, and that alone must take the
    // control out of hit testing.
    Get<engine::Button>("Canvas/Play").SetEnabled(false);
    ui.Layout();
    EXPECT_EQ(ui.HitTest({600, 960}), nullptr);
}

}  // namespace
