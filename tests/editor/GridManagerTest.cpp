/*
 * Builds square grids from the shipped tile and border templates and checks their count, names,
 * positions and scale. The fixture starts a game, configures one GridManager and empties the log;
 * each test then adjusts settings, calls CreateGrid and inspects the children it made. Settings
 * such as the border width or outline must be in place before CreateGrid, since the pieces are
 * laid out during that call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "EditorTestSupport.hpp"
#include "editor/GridManager.hpp"
#include "platform/core/Engine.hpp"

namespace {

using editor_testing::EditorAssets;
using testing_support::TestGame;

// A grid manager of its own with the shipped tile and border templates.
class Grid : public ::testing::Test {
protected:
    Grid() : game_(assets_.Root()) {
        game_.Start();
        std::vector<std::string> errors;
        grid_ = game_.engine().CreateObject("Grid").AddComponent<editor::GridManager>();
        grid_->Cell3D =
            game_.runtime().sceneData().LoadTemplate("templates/editor_tile.json", errors);
        grid_->Border =
            game_.runtime().sceneData().LoadTemplate("templates/editor_border.json", errors);
        EXPECT_TRUE(errors.empty());
        grid_->playerSize = {2.0F, 3.0F, 1.0F};
        grid_->borderSizeForGrid = 1;
        game_.runtime().log().Clear();  // what the menu scene logged at start
    }

    // Looks only at direct children of the grid object and tells tiles from border pieces by tag,
    // keeping child order.
    std::vector<engine::GameObject*> Pieces(const std::string& tag) const {
        std::vector<engine::GameObject*> found;
        for (engine::GameObject* child : grid_->gameObject().Children()) {
            if (child->CompareTag(tag)) {
                found.push_back(child);
            }
        }
        return found;
    }

    // Must stay declared above game_: members are initialised in declaration order, and game_
    // takes its root folder from this one.
    EditorAssets assets_;
    TestGame game_;
    editor::GridManager* grid_ = nullptr;
};

// Four tiles plus a border of one on both sides make a 6 by 6 square, so 36 - 16 = 20 border
// pieces. Column x sits at 2 * (x - 2), that is -4 to 2, so an even grid is not symmetric about
// the origin.
TEST_F(Grid, FourTilesASideWithABorderOfOne) {
    grid_->CreateGrid(4);
    EXPECT_EQ(game_.LogTexts(), (std::vector<std::string>{"CreateGrid", "========"}));
    EXPECT_EQ(Pieces("Cell").size(), 16U);
    ASSERT_EQ(Pieces("Border").size(), 20U);
    ASSERT_EQ(grid_->Size(), 4);
    // z: half the pitch's depth plus half the tile template's own depth (1).
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            const engine::GameObject* tile = grid_->Cell(x, y);
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->Name(), "X: " + std::to_string(x) + " Y: " + std::to_string(y));
            EXPECT_TRUE(engine::SamePoint(tile->transform().Position(),
                                          {2.0F * (x - 2), 3.0F * (y - 2), 1.0F}))
                << tile->Name();
        }
    }
    std::set<std::pair<int, int>> ring;
    for (const engine::GameObject* piece : Pieces("Border")) {
        const engine::Vector3 at = piece->transform().Position();
        EXPECT_EQ(piece->Name(), "Border");
        EXPECT_FLOAT_EQ(at.z, 1.0F);
        // Dividing by the pitch turns a position back into a ring index, for example x = -6 gives
        // -3. The set drops duplicates, so matching all 20 expected pairs also proves that no two
        // pieces overlap.
        ring.insert({static_cast<int>(at.x / 2.0F), static_cast<int>(at.y / 3.0F)});
    }
    std::set<std::pair<int, int>> expected;
    for (int i = -3; i <= 2; ++i) {
        for (int j = -3; j <= 2; ++j) {
            if (i == -3 || i == 2 || j == -3 || j == 2) {
                expected.insert({i, j});
            }
        }
    }
    EXPECT_EQ(ring, expected);
}

// With no tiles, a border of two on each side closes into a solid 4 by 4 block of 16.
TEST_F(Grid, SizeZeroGivesOnlyTheBorderBlock) {
    grid_->borderSizeForGrid = 2;
    grid_->CreateGrid(0);
    EXPECT_EQ(grid_->Size(), 0);
    EXPECT_TRUE(Pieces("Cell").empty());
    EXPECT_EQ(Pieces("Border").size(), 16U);
}

TEST_F(Grid, OddSizeIsCentredOnTheOrigin) {
    grid_->CreateGrid(3);
    engine::Vector3 sum{0.0F};
    for (const engine::GameObject* child : grid_->gameObject().Children()) {
        sum += child->transform().Position();
    }
    EXPECT_NEAR(sum.x, 0.0F, 1e-4F);
    EXPECT_NEAR(sum.y, 0.0F, 1e-4F);
    EXPECT_TRUE(engine::SamePoint(grid_->Cell(1, 1)->transform().Position(), {0, 0, 1}));
}

TEST_F(Grid, OutlinePercentScalesEveryPiece) {
    grid_->outlinePercent = 0.1F;
    grid_->CreateGrid(2);
    for (const engine::GameObject* child : grid_->gameObject().Children()) {
        const engine::Vector3 scale = child->transform().LocalScale();
        EXPECT_FLOAT_EQ(scale.x, 1.8F);
        EXPECT_FLOAT_EQ(scale.y, 2.7F);
        // Depth does not follow playerSize.z, which would give 1 * 0.9 = 0.9.
        EXPECT_FLOAT_EQ(scale.z, 0.09F);
    }
}

TEST_F(Grid, FindFirstPointRecordsOnlyATile) {
    grid_->CreateGrid(4);
    grid_->startIndex = {1, 1};
    // A border piece must be refused without touching the index recorded earlier.
    EXPECT_FALSE(grid_->FindFirstPoint(Pieces("Border").front()));
    EXPECT_EQ(grid_->startIndex, engine::Vector2Int(1, 1));
    EXPECT_TRUE(grid_->FindFirstPoint(grid_->Cell(3, 2)));
    EXPECT_EQ(grid_->startIndex, engine::Vector2Int(3, 2));
}

}  // namespace
