// The menu's showpiece keeps out of the first frame and grows in afterwards, the way the menu
// opens on a device.
#include <gtest/gtest.h>

#include <memory>

#include "TestGame.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/NullRenderBackend.hpp"
#include "platform/render/RenderSystem.hpp"

namespace {

using testing_support::TestGame;

// Runs the shipped menu with a RenderSystem over a null backend, whose statistics tell how many
// meshes a frame drew.
class MenuShowcase : public testing::Test {
protected:
    void SetUp() override {
        engine::RuntimeConfig config;
        config.fixedDeltaTime = 1.0F / 60.0F;
        game = std::make_unique<TestGame>(testing_support::ShippedAssets(), config);
        game->input().SetScreenSize({540, 960});
        // The render system has to be added before Start, so that it is there for the menu's first
        // frame.
        game->engine().AddSystem(std::make_unique<engine::RenderSystem>(
            game->engine(), backend, testing_support::ShippedAssets() / "icons",
            [] { return glm::ivec2(540, 960); }, engine::DiagnosticSink{}));
        ASSERT_TRUE(game->Start("menu"));
    }

    // The meshes that reached the frame just drawn.
    int MeshesDrawn() const { return backend.Stats().meshInstances; }

    float ShowcaseScale() {
        return game->engine().ActiveScene()->Find("Showcase")->transform().LocalScale().x;
    }

    // Declared before game so that it is destroyed after it: the render system inside the game was
    // handed this backend.
    engine::NullRenderBackend backend;
    std::unique_ptr<TestGame> game;
};

TEST_F(MenuShowcase, TheFirstFrameDrawsOnlyTheUi) {
    game->Step();
    EXPECT_EQ(MeshesDrawn(), 0);
    game->Step();
    EXPECT_GT(MeshesDrawn(), 0);
}

TEST_F(MenuShowcase, GrowsPastItsSizeThenSettlesOnIt) {
    game->Step(2);
    float largest = ShowcaseScale();
    EXPECT_LT(largest, 0.1F);
    // Thirty frames at 1/60 s give the growth half a second. The peak is sampled on each frame,
    // because the final scale of 1 would not show that 1.05 was passed on the way.
    for (int frame = 0; frame < 30; ++frame) {
        game->Step();
        largest = std::max(largest, ShowcaseScale());
    }
    EXPECT_GT(largest, 1.05F);
    EXPECT_FLOAT_EQ(ShowcaseScale(), 1.0F);
}

}  // namespace
