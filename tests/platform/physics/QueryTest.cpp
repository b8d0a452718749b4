/*
 * Checks ray queries against colliders, the collider part of the scene dump, and the camera that
 * turns screen points into rays. The compound tests load two copies of a scaled template from a
 * temporary folder, so distances and bounds prove that the parent's scale and position reach the
 * child colliders. The tile tests build their grid in code and go from a world point to the screen
 * and back into a ray, as a pointer pick would. The camera tests cover that conversion itself, the
 * choice of the main camera and the repair of a bad halfHeight.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "PhysicsScene.hpp"
#include "platform/data/SceneDump.hpp"
#include "platform/render/Camera.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::TempFolder;
using testing_support::TestGame;

// Two copies of a compound template, scaled 2: a sphere behind and a box in front of the root.
class CompoundRays : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("scenes/build.json", R"({"scenes": ["road"]})");
        // The root's scale doubles child offsets as well as sizes: Front moves from z = 1 to z = 2
        // and its box grows to 2 units a side, while Back moves to z = -2 and its radius 0.5
        // becomes 1.
        assets.Write("templates/cart.json", R"({"name": "Cart", "scale": [2, 2, 2], "children": [
            {"name": "Front", "position": [0, 0, 1],
             "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},
            {"name": "Back", "position": [0, 0, -1],
             "components": [{"type": "SphereCollider", "radius": 0.5, "isTrigger": true}]}]})");
        assets.Write("scenes/road.json", R"({"name": "road", "objects": [
            {"name": "CartA", "template": "templates/cart.json", "position": [0, 0, 0]},
            {"name": "CartB", "template": "templates/cart.json", "position": [5, 0, 0]}]})");
    }
    // Outlives the games that read from it, since those are local to the test bodies and the
    // folder belongs to the fixture.
    TempFolder assets;
};

struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    // A hit farther than this must be left out. Along the cart from z = -10 the sphere starts at
    // distance 7 and the box at 11, so a limit of 6.5 finds nothing and 9 finds the sphere alone.
    float maxDistance;
    const char* nearest;  // parent/child of the nearest hit, or "" for none
    // Measured from the ray's origin to the surface, not to the centre: from y = 10 down to a box
    // top at y = 1 gives 9.
    float distance;
    // Triggers count too: the sphere is one, and the unlimited rays along the cart expect 2.
    int hitCount;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const RayCase& value, std::ostream* out) {
    *out << value.name;
}

// Adds the parameter on top of the shared fixture, so that CompoundRays can also serve the plain
// TEST_F for the dump.
class CompoundRayCase : public CompoundRays, public ::testing::WithParamInterface<RayCase> {};

// The parent's name is needed because both carts have children called Front and Back. The collider
// must sit on a child object, since Parent() is dereferenced.
std::string PathOf(const engine::Collider& collider) {
    const GameObject& object = collider.gameObject();
    return object.Parent()->Name() + "/" + object.Name();
}

TEST_P(CompoundRayCase, EachColliderReportsItsOwnObject) {
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start());
    auto& world = *game.engine().System<engine::PhysicsWorld>();
    const RayCase& ray = GetParam();

    const std::optional<engine::RaycastHit> hit =
        world.Raycast({ray.origin, ray.direction}, ray.maxDistance);
    const std::vector<engine::RaycastHit> all =
        world.RaycastAll({ray.origin, ray.direction}, ray.maxDistance);

    // Checked before the early return, so a miss must leave both queries empty, and before
    // all.front(), which needs at least one hit.
    ASSERT_EQ(all.size(), static_cast<std::size_t>(ray.hitCount));
    if (std::string(ray.nearest).empty()) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(PathOf(*hit->collider), ray.nearest);
    EXPECT_NEAR(hit->distance, ray.distance, 1e-3);
    EXPECT_EQ(all.front().collider, hit->collider);
    // Equal distances are allowed, so the order of ties is left open.
    for (std::size_t i = 1; i < all.size(); ++i) {
        EXPECT_LE(all[i - 1].distance, all[i].distance);
    }
}

// World: CartA's sphere has centre z = -2 and radius 1, its box spans z in [1, 3].
INSTANTIATE_TEST_SUITE_P(
    Rays, CompoundRayCase,
    ::testing::Values(
        RayCase{"AlongTheCartFromBehind",
                {0, 0, -10},
                {0, 0, 1},
                engine::PhysicsWorld::kNoLimit,
                "CartA/Back",
                7.0F,
                2},
        RayCase{"FromAheadBackwards",
                {0, 0, 10},
                {0, 0, -1},
                engine::PhysicsWorld::kNoLimit,
                "CartA/Front",
                7.0F,
                2},
        RayCase{"StopsShortOfEverything", {0, 0, -10}, {0, 0, 1}, 6.5F, "", 0, 0},
        RayCase{"ReachesOnlyTheSphere", {0, 0, -10}, {0, 0, 1}, 9.0F, "CartA/Back", 7.0F, 1},
        RayCase{"DownOntoTheSecondCart",
                {5, 10, 2},
                {0, -1, 0},
                engine::PhysicsWorld::kNoLimit,
                "CartB/Front",
                9.0F,
                1},
        RayCase{"BetweenTheCarts",
                {2.5F, 10, 0},
                {0, -1, 0},
                engine::PhysicsWorld::kNoLimit,
                "",
                0,
                0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompoundRays, DumpListsEachColliderWithKindWorldBoundsAndTriggerFlag) {
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start());
    const nlohmann::json dump = engine::DumpScene(game.engine());
    // Stays null if the path is not in the dump; indexing a null json yields more nulls, so the
    // checks below fail rather than crash.
    nlohmann::json back;
    for (const auto& object : dump["objects"]) {
        if (object["path"] == "CartB/Back") {
            back = object["components"]["SphereCollider"];
        }
    }
    EXPECT_EQ(back["kind"], "sphere");
    EXPECT_EQ(back["isTrigger"], true);
    // CartB/Back has its centre at (5, 0, -2) and radius 1, hence the box from (4, -1, -3) to (6,
    // 1, -1).
    EXPECT_EQ(back["bounds"]["min"], (nlohmann::json{4.0, -1.0, -3.0}));
    EXPECT_EQ(back["bounds"]["max"], (nlohmann::json{6.0, 1.0, -1.0}));
}

// A 5 x 5 grid of flat tiles in the XY plane, viewed by a camera looking along +z.
class TilePicking : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& eye = scene.Object("Main Camera", {2, 2, -10});
        eye.SetTag("MainCamera");
        camera = eye.AddComponent<engine::Camera>();
        camera->halfHeight = 4.0F;
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) {
                GameObject& tile =
                    scene.Object("X: " + std::to_string(x) + " Y: " + std::to_string(y), {x, y, 0});
                // Zero depth puts the whole tile at z = 0, so the expected ray distance needs no
                // allowance for thickness.
                scene.Box(tile, {1, 1, 0}, false);
            }
        }
    }
    PhysicsScene scene;
    engine::Camera* camera = nullptr;
};

TEST_F(TilePicking, TheRayThroughATileCentreHitsThatTileFirst) {
    std::array<engine::RaycastHit2D, 1> results{};
    for (const auto& [x, y] : {std::pair{3, 1}, std::pair{0, 4}, std::pair{2, 2}}) {
        const Vector3 screen = camera->WorldToScreenPoint(Vector3(x, y, 0));
        const int count = scene.World().RayIntersection2D(
            camera->ScreenPointToRay({screen.x, screen.y}), results);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(results[0].collider->gameObject().Name(),
                  "X: " + std::to_string(x) + " Y: " + std::to_string(y));
        // The ray starts on the near plane, not at the camera, so the 10 units from z = -10 to the
        // tile shrink by nearPlane.
        EXPECT_NEAR(results[0].distance, 10.0F - camera->nearPlane, 1e-3);
    }
}

TEST_F(TilePicking, HitsComeNearestFirstAndStopAtTheBufferSize) {
    // One unit nearer to the camera than the grid and spanning 0.5 to 3.5 both ways, so it hides
    // the middle tile at (2, 2).
    GameObject& cover = scene.Object("Cover", {2, 2, -1});
    scene.Box(cover, {3, 3, 0}, false);
    // The screen centre, which looks straight at (2, 2) because the camera stands there.
    const engine::Ray ray = camera->ScreenPointToRay({540, 960});

    std::array<engine::RaycastHit2D, 3> results{};
    ASSERT_EQ(scene.World().RayIntersection2D(ray, results), 2);
    EXPECT_EQ(results[0].collider->gameObject().Name(), "Cover");
    EXPECT_EQ(results[1].collider->gameObject().Name(), "X: 2 Y: 2");

    // With room for one, the return value is the number of hits stored, not the number on the ray,
    // and the nearest is the one kept.
    std::array<engine::RaycastHit2D, 1> one{};
    ASSERT_EQ(scene.World().RayIntersection2D(ray, one), 1);
    EXPECT_EQ(one[0].collider->gameObject().Name(), "Cover");
}

TEST_F(TilePicking, APointOffTheGridHitsNothing) {
    // The top row is centred at y = 4 and ends at 4.5, so y = 6 lies above the grid.
    const Vector3 screen = camera->WorldToScreenPoint(Vector3(2, 6, 0));
    std::array<engine::RaycastHit2D, 1> results{};
    EXPECT_EQ(
        scene.World().RayIntersection2D(camera->ScreenPointToRay({screen.x, screen.y}), results),
        0);
}

TEST(CameraComponent, LooksAlongItsForwardAndRoundTripsScreenPoints) {
    PhysicsScene scene;
    GameObject& eye = scene.Object("Eye", {1, 2, 3});
    eye.transform().SetRotation(engine::LookRotation({0, -1, 1}));
    auto* camera = eye.AddComponent<engine::Camera>();

    const engine::Ray centre = camera->ScreenPointToRay({540, 960});
    EXPECT_NEAR(glm::distance(centre.direction, eye.transform().Forward()), 0.0F, 1e-5);
    const Vector3 ahead = eye.transform().Position() + eye.transform().Forward() * 20.0F;
    // The z of the screen point carries the depth, which ScreenToWorldPoint needs below to come
    // back to the same distance ahead.
    const Vector3 screen = camera->WorldToScreenPoint(ahead);
    EXPECT_NEAR(screen.x, 540.0F, 1e-2);
    EXPECT_NEAR(screen.y, 960.0F, 1e-2);
    // Screen y grows upwards, so a step along the camera's up must raise it.
    EXPECT_GT(camera->WorldToScreenPoint(ahead + eye.transform().Up()).y, screen.y);
    // The camera's own right is the screen's right, so a turn to the right looks like one.
    EXPECT_GT(camera->WorldToScreenPoint(ahead + eye.transform().Right()).x, screen.x + 1.0F);
    EXPECT_NEAR(glm::distance(camera->ScreenToWorldPoint(screen), ahead), 0.0F, 1e-3);
}

TEST(CameraComponent, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
    struct Case {
        std::vector<std::pair<const char*, bool>> cameras;  // tag, enabled
        // Index into cameras, or -1 when no camera qualifies and Main must return null.
        int main;
    };
    // The tag wins over order, but only among enabled cameras. In the second case the tagged
    // camera is off, so index 0 is chosen; the third skips two disabled cameras to reach index 2.
    const Case cases[] = {
        {{{"Untagged", true}, {"MainCamera", true}}, 1},
        {{{"Untagged", true}, {"MainCamera", false}}, 0},
        {{{"MainCamera", false}, {"Untagged", false}, {"Untagged", true}}, 2},
        {{{"MainCamera", false}}, -1},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps the cameras of earlier cases out of the search.
        PhysicsScene scene;
        std::vector<engine::Camera*> cameras;
        for (const auto& [tag, enabled] : c.cameras) {
            GameObject& object = scene.Object("Camera", {0, 0, 0});
            object.SetTag(tag);
            cameras.push_back(object.AddComponent<engine::Camera>());
            cameras.back()->SetEnabled(enabled);
        }
        engine::Camera* expected = c.main < 0 ? nullptr : cameras[static_cast<std::size_t>(c.main)];
        EXPECT_EQ(engine::Camera::Main(scene.game.engine()), expected);
    }
}

TEST(CameraComponent, AHalfHeightThatIsNotPositiveIsLoggedAndReplaced) {
    TempFolder assets;
    assets.Write("scenes/build.json", R"({"scenes": ["view"]})");
    assets.Write("scenes/view.json", R"({"name": "view", "objects": [
        {"name": "Eye", "components": [{"type": "Camera", "halfHeight": 0}]}]})");
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start());
    EXPECT_TRUE(game.Logged("Eye: Camera: halfHeight 0 must be above 0; using 5"));
    // Eye is not tagged MainCamera, so Main finds it through the fallback to the first enabled
    // camera.
    EXPECT_EQ(engine::Camera::Main(game.engine())->halfHeight, 5.0F);
}

}  // namespace
