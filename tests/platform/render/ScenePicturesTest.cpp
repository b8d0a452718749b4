// The shipped scenes drawn by the render system: every picture their UI shows is found among
// the shipped icons, or the player would see flat squares where the buttons' icons belong.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestGame.hpp"
#include "platform/render/NullRenderBackend.hpp"
#include "platform/render/RenderSystem.hpp"

namespace {

using testing_support::ShippedAssets;
using testing_support::TestGame;

class ScenePictures : public testing::TestWithParam<const char*> {};

TEST_P(ScenePictures, EveryPictureDrawnLoads) {
    engine::NullRenderBackend backend;
    std::vector<std::string> problems;
    TestGame game;
    game.input().SetScreenSize({540, 960});
    game.engine().AddSystem(std::make_unique<engine::RenderSystem>(
        game.engine(), backend, ShippedAssets() / "icons", [] { return glm::ivec2(540, 960); },
        [&](engine::DiagnosticLevel, std::string_view text) { problems.emplace_back(text); }));
    ASSERT_TRUE(game.Start(GetParam())) << testing::PrintToString(game.LogTexts());
    game.Step(30);
    EXPECT_GT(backend.Stats().uiQuads, 0);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScenePictures, testing::Values("menu", "level"));

}  // namespace
