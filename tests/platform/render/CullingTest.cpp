// The render system in the headless game on the null backend: renderers the camera cannot see
// never reach the batches, as the camera follows the road, and the list of renderers follows
// enabling, activation and destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "TestGame.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/NullRenderBackend.hpp"
#include "platform/render/RenderSystem.hpp"

namespace {

using testing_support::TempFolder;
using testing_support::TestGame;

constexpr int kBlocks = 80;
constexpr engine::Vector2Int kScreen{540, 960};

// A road of blocks along +z under a camera looking down at it the way the game's does.
std::string RoadScene() {
    std::string objects = R"({"name": "Main Camera", "tag": "MainCamera",
        "position": [0, 10, -10], "euler": [45, 0, 0],
        "components": [{"type": "Camera", "halfHeight": 5}]})";
    for (int i = 0; i < kBlocks; ++i) {
        objects += R"(, {"name": "Block)" + std::to_string(i) + R"(", "position": [0, 0, )" +
                   std::to_string(i) + R"(], "components": [{"type": "MeshRenderer",
                   "mesh": "roundedBox", "color": [1, 0.9, 0.7, 1]}]})";
    }
    return R"({"name": "road", "objects": [)" + objects + "]}";
}

class Culling : public testing::Test {
protected:
    void SetUp() override {
        assets.Write("scenes/build.json", R"({"scenes": ["road"]})");
        assets.Write("scenes/road.json", RoadScene());
        game = std::make_unique<TestGame>(assets.Path());
        game->input().SetScreenSize(kScreen);
        render = &game->engine().AddSystem(std::make_unique<engine::RenderSystem>(
            game->engine(), backend, assets.Path() / "icons",
            [] { return glm::ivec2(kScreen.x, kScreen.y); }, engine::DiagnosticSink{}));
        ASSERT_TRUE(game->Start()) << testing::PrintToString(game->LogTexts());
        game->Step();
    }

    engine::GameObject& Find(const std::string& path) {
        return *game->engine().ActiveScene()->Find(path);
    }

    int Drawn() {
        render->Render();
        return backend.Stats().meshInstances;
    }

    // Blocks whose corners land on the screen grown (or shrunk) by a margin of pixels, found by
    // projecting every corner: the reference the culling is held to.
    int OnScreen(float margin) {
        const auto* camera = engine::Camera::Main(game->engine());
        int count = 0;
        for (int i = 0; i < kBlocks; ++i) {
            const engine::Vector3 centre = Find("Block" + std::to_string(i)).transform().Position();
            glm::vec2 low(1e9f);
            glm::vec2 high(-1e9f);
            for (int corner = 0; corner < 8; ++corner) {
                const engine::Vector3 offset((corner & 1) ? 0.5f : -0.5f,
                                             (corner & 2) ? 0.5f : -0.5f,
                                             (corner & 4) ? 0.5f : -0.5f);
                const glm::vec2 pixel(camera->WorldToScreenPoint(centre + offset));
                low = glm::min(low, pixel);
                high = glm::max(high, pixel);
            }
            const bool overlaps = high.x >= -margin && low.x <= kScreen.x + margin &&
                                  high.y >= -margin && low.y <= kScreen.y + margin;
            count += overlaps ? 1 : 0;
        }
        return count;
    }

    TempFolder assets;
    engine::NullRenderBackend backend;
    std::unique_ptr<TestGame> game;
    engine::RenderSystem* render = nullptr;
};

TEST_F(Culling, OnlyBlocksOnScreenAreDrawnWhileTheCameraFollowsTheRoad) {
    engine::Transform& camera = Find("Main Camera").transform();
    // Forward along the road, past its end, and back again: what is drawn follows the camera.
    for (const float z : {-10.0f, 5.0f, 25.0f, 60.0f, 85.0f, 100.0f, 30.0f}) {
        camera.SetPosition({0.0f, 10.0f, z});
        game->Step();
        const int drawn = Drawn();
        EXPECT_GE(drawn, OnScreen(-2.0f)) << "camera at z " << z;
        EXPECT_LE(drawn, OnScreen(2.0f)) << "camera at z " << z;
        EXPECT_LT(drawn, kBlocks) << "camera at z " << z;
    }
    camera.SetPosition({0.0f, 10.0f, 100.0f});
    EXPECT_EQ(Drawn(), 0) << "the whole road is behind the camera";
}

TEST_F(Culling, DisabledInactiveAndDestroyedRenderersLeaveTheFrame) {
    Find("Main Camera").transform().SetPosition({0.0f, 10.0f, -10.0f});
    const int all = Drawn();
    ASSERT_GE(all, 4);

    Find("Block1").GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    Find("Block2").SetActive(false);
    game->engine().Destroy(&Find("Block3"));
    game->Step();
    EXPECT_EQ(Drawn(), all - 3);

    Find("Block1").GetComponent<engine::MeshRenderer>()->SetEnabled(true);
    Find("Block2").SetActive(true);
    engine::GameObject& added = game->engine().CreateObject("Added");
    added.AddComponent<engine::MeshRenderer>();
    game->Step();
    EXPECT_EQ(Drawn(), all) << "two back and one new, one gone";
}

}  // namespace
