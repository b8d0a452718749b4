#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "MotionTestSupport.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"

namespace {

using testing_support::TempFolder;
using testing_support::TestGame;

// The runner as the shipped level scene has it: its height above a block's centre, and the
// radius of its sphere.
struct RunnerShape {
    float height = 0.0F;
    float radius = 0.0F;
};

RunnerShape ShippedRunner() {
    std::ifstream file(testing_support::ShippedAssets() / "scenes/level.json");
    const nlohmann::json scene = nlohmann::json::parse(file);
    RunnerShape shape;
    for (const nlohmann::json& object : scene.at("objects")) {
        if (object.value("name", "") != "Player") {
            continue;
        }
        shape.height = object.at("position").at(1).get<float>();
        for (const nlohmann::json& component : object.at("components")) {
            if (component.value("type", "") == "SphereCollider") {
                shape.radius = component.at("radius").get<float>();
            }
        }
    }
    return shape;
}
// Long enough for every motion of the templates to run through several whole cycles.
constexpr int kFrames = 60 * 12;

struct Probe {
    const char* name;
    float along;
    float across;
};

// Every block a road can lay around an obstacle's slot: the blocks before and after it, and the
// four diagonal ones where the road turns right before or after it. The generator's
// close-distance rule never lays a block right beside an obstacle.
constexpr std::array<Probe, 6> kNeighbours{{{"ahead", 1, 0},
                                            {"behind", -1, 0},
                                            {"aheadLeft", 1, -1},
                                            {"aheadRight", 1, 1},
                                            {"behindLeft", -1, -1},
                                            {"behindRight", -1, 1}}};

// Where a runner crossing the obstacle's own block passes.
constexpr std::array<float, 5> kCrossing{-0.4F, -0.2F, 0.0F, 0.2F, 0.4F};

struct Obstacle {
    std::string name;
    // Knives and rings are modelled across the road: the builder turns them a quarter more, so
    // in their own frame the road runs along z instead of x.
    bool crosswise;
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) {
    *out << obstacle.name;
}

engine::WorldShape RunnerAt(const Obstacle& obstacle, float along, float across) {
    static const RunnerShape runner = ShippedRunner();
    engine::WorldShape shape;
    shape.kind = engine::ColliderKind::Sphere;
    shape.centre = obstacle.crosswise ? engine::Vector3{across, runner.height, along}
                                      : engine::Vector3{along, runner.height, across};
    shape.radius = runner.radius;
    return shape;
}

void CollectLethal(const engine::GameObject& object, std::vector<const engine::Collider*>& out) {
    if (object.Tag() == "Ground") {
        for (const engine::Collider* collider : object.GetComponents<engine::Collider>()) {
            out.push_back(collider);
        }
    }
    for (const engine::GameObject* child : object.Children()) {
        CollectLethal(*child, out);
    }
}

class ObstacleFootprint : public ::testing::TestWithParam<Obstacle> {};

// A runner standing on any other block than the obstacle's own, turn blocks included, is never
// touched by a lethal part, whatever the obstacle is doing; one crossing the obstacle's own
// block is, at some moment.
TEST_P(ObstacleFootprint, LethalPartsStayOnTheirOwnBlock) {
    const Obstacle& kind = GetParam();
    level::RegisterLevelMotionComponents();
    TempFolder assets;
    std::filesystem::copy(testing_support::ShippedAssets() / "templates",
                          assets.Path() / "templates");
    assets.Write("scenes/build.json", R"({"scenes": ["probe"]})");
    assets.Write("scenes/probe.json", R"({"name": "probe", "objects": [
        {"name": "Obstacle", "template": "templates/)" +
                                          kind.name + R"(.json"}]})");
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start()) << testing::PrintToString(game.LogTexts());
    const engine::GameObject& obstacle = *game.engine().ActiveScene()->Find("Obstacle");
    std::vector<const engine::Collider*> lethal;
    CollectLethal(obstacle, lethal);
    ASSERT_FALSE(lethal.empty());

    int ownBlockHits = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        game.Step();
        for (const engine::Collider* part : lethal) {
            const engine::WorldShape shape = part->ComputeWorldShape();
            for (const float along : kCrossing) {
                ownBlockHits += engine::Overlaps(shape, RunnerAt(kind, along, 0)) ? 1 : 0;
            }
            for (const Probe& probe : kNeighbours) {
                ASSERT_FALSE(engine::Overlaps(shape, RunnerAt(kind, probe.along, probe.across)))
                    << part->gameObject().Name() << " reaches the runner " << probe.name
                    << " at frame " << frame;
            }
        }
    }
    EXPECT_GT(ownBlockHits, 0) << "the obstacle never threatens its own block";
}

INSTANTIATE_TEST_SUITE_P(
    Templates, ObstacleFootprint,
    ::testing::Values(Obstacle{"moving_block", false}, Obstacle{"spikes", false},
                      Obstacle{"knives", true}, Obstacle{"ring", true}, Obstacle{"press", false},
                      Obstacle{"falling_block", false}, Obstacle{"ring_scaling", false}),
    [](const ::testing::TestParamInfo<Obstacle>& info) { return info.param.name; });

}  // namespace
