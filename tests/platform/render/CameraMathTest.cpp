/*
 * Checks the functions that map between world points, screen points and pointer rays for an
 * orthographic camera. Simple cameras pin the mapping to numbers that can be worked out by hand,
 * while the tilted GameCamera serves the round trips and picking, where an error in rotation would
 * show. A screen point is in pixels from the bottom left, and its z runs from 0 on the near plane
 * to 1 on the far plane. ScreenToWorld needs that z; ScreenPointToRay takes only x and y.
 */
#include "platform/render/CameraMath.hpp"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

constexpr glm::vec2 kPortrait(540.0f, 960.0f);

// The tolerance holds for each axis on its own, not for the distance between the points.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The game's camera: high above and to the side, looking down at the road at an angle.
OrthographicCamera GameCamera() {
    OrthographicCamera camera;
    camera.halfHeight = 12.0f;
    // 540 / 960 = 0.5625. Taking it from the viewport makes a world unit cover as many pixels
    // across as up.
    camera.aspect = kPortrait.x / kPortrait.y;
    camera.nearPlane = 0.3f;
    camera.farPlane = 200.0f;
    camera.position = {-20.0f, 30.0f, -20.0f};
    // quatLookAt needs a direction of length 1, hence the normalize; the rotation it returns turns
    // -z to that direction.
    camera.rotation =
        glm::quatLookAt(glm::normalize(glm::vec3(1.0f, -1.2f, 1.0f)), glm::vec3(0.0f, 1.0f, 0.0f));
    return camera;
}

TEST(CameraMath, AxisAlignedCameraMapsTheVisibleBoxToTheScreenEdges) {
    OrthographicCamera camera;
    camera.halfHeight = 5.0f;
    camera.aspect = 0.5f;
    camera.position = {0.0f, 0.0f, 10.0f};
    const glm::vec2 viewport(500.0f, 1000.0f);
    struct Case {
        glm::vec3 world;
        glm::vec2 pixel;
    };
    // The view is 2 * 5 units high and half as wide, so 1000 / 10 = 100 pixels make a unit. From
    // the centre pixel (250, 500), the point (-2.5, -5) lands 250 left and 500 down, at (0, 0).
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {250.0f, 500.0f}},
        {{-2.5f, -5.0f, 0.0f}, {0.0f, 0.0f}},
        {{2.5f, 5.0f, 0.0f}, {500.0f, 1000.0f}},
        {{2.5f, -5.0f, -30.0f}, {500.0f, 0.0f}},  // orthographic: depth does not move it
    };
    for (const Case& c : cases) {
        const glm::vec3 screen = WorldToScreen(camera, viewport, c.world);
        EXPECT_NEAR(screen.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(screen.y, c.pixel.y, 1e-3f);
    }
}

TEST(CameraMath, DepthRunsFromNearToFarPlane) {
    OrthographicCamera camera;
    camera.nearPlane = 1.0f;
    camera.farPlane = 11.0f;
    EXPECT_NEAR(WorldToScreen(camera, kPortrait, {0, 0, -1.0f}).z, 0.0f, 1e-5f);
    // Depth is linear and counted from the near plane, not from the camera: (6 - 1) / (11 - 1) =
    // 0.5.
    EXPECT_NEAR(WorldToScreen(camera, kPortrait, {0, 0, -6.0f}).z, 0.5f, 1e-5f);
    EXPECT_NEAR(WorldToScreen(camera, kPortrait, {0, 0, -11.0f}).z, 1.0f, 1e-5f);
}

TEST(CameraMath, WorldToScreenAndBackRoundTrips) {
    const OrthographicCamera camera = GameCamera();
    const glm::vec3 points[] = {{0, 0, 0}, {3.5f, 0.5f, -2.0f}, {-4, 2, 7}, {10, -1, 10}};
    for (const glm::vec3 world : points) {
        const glm::vec3 screen = WorldToScreen(camera, kPortrait, world);
        // The whole screen point goes back in, depth included; x and y alone would fit any point
        // along the pixel's ray.
        ExpectNear(ScreenToWorld(camera, kPortrait, screen), world, 1e-3f);
    }
}

TEST(CameraMath, ScreenCentreLiesOnTheViewAxis) {
    const OrthographicCamera camera = GameCamera();
    // Depth 0 selects the near plane, so the expected point lies nearPlane ahead of the camera,
    // not at its position.
    const glm::vec3 nearCentre = ScreenToWorld(camera, kPortrait, {kPortrait * 0.5f, 0.0f});
    ExpectNear(nearCentre, camera.position + CameraForward(camera) * camera.nearPlane, 1e-3f);
}

TEST(CameraMath, CameraRightIsScreenRightAndUpIsScreenUp) {
    const OrthographicCamera camera = GameCamera();
    const glm::vec3 centre = camera.position + CameraForward(camera) * 10.0f;
    const glm::vec3 base = WorldToScreen(camera, kPortrait, centre);
    const glm::vec3 right =
        WorldToScreen(camera, kPortrait, centre + camera.rotation * glm::vec3(1, 0, 0));
    const glm::vec3 up =
        WorldToScreen(camera, kPortrait, centre + camera.rotation * glm::vec3(0, 1, 0));
    EXPECT_GT(right.x, base.x);
    EXPECT_NEAR(right.y, base.y, 1e-3f);
    EXPECT_GT(up.y, base.y);
    EXPECT_NEAR(up.x, base.x, 1e-3f);
    // One world unit is (viewport height / (2 * half height)) pixels either way.
    EXPECT_NEAR(up.y - base.y, kPortrait.y / (2.0f * camera.halfHeight), 1e-2f);
    // Here 960 / 24 = 40 pixels. The height serves for the width as well, because 540 / (24 *
    // 0.5625) is also 40; that holds only while the aspect matches the viewport.
    EXPECT_NEAR(right.x - base.x, kPortrait.y / (2.0f * camera.halfHeight), 1e-2f);
}

TEST(CameraMath, PointerRayPassesThroughThePointUnderThePixel) {
    const OrthographicCamera camera = GameCamera();
    const glm::vec3 targets[] = {{0, 0, 0}, {2, 1, -3}, {-6, 0, 4}};
    for (const glm::vec3 target : targets) {
        const glm::vec3 screen = WorldToScreen(camera, kPortrait, target);
        const Ray ray = ScreenPointToRay(camera, kPortrait, {screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const glm::vec3 toTarget = target - ray.origin;
        // Projects the target onto the ray. As the direction has length 1, this is a distance in
        // world units, and it must be positive or the target would lie behind the ray's start.
        const float along = glm::dot(toTarget, ray.direction);
        EXPECT_GT(along, 0.0f);
        ExpectNear(ray.origin + ray.direction * along, target, 1e-3f);
    }
}

TEST(CameraMath, PointerRayPicksTheBlockUnderTheFinger) {
    // A block on the road at (4, 0, 2), its top at y = 0.5.
    const OrthographicCamera camera = GameCamera();
    const glm::vec3 blockTop(4.0f, 0.5f, 2.0f);
    const glm::vec3 screen = WorldToScreen(camera, kPortrait, blockTop);
    const Ray ray = ScreenPointToRay(camera, kPortrait, {screen.x, screen.y});
    // Solves for where the ray meets the plane y = 0.5. The division needs a ray that is not
    // level, which the camera's downward tilt gives.
    const float t = (0.5f - ray.origin.y) / ray.direction.y;
    const glm::vec3 hit = ray.origin + ray.direction * t;
    EXPECT_NEAR(hit.x, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.z, 2.0f, 1e-3f);
    // A pixel 100 px to the left picks a point of the plane that is not on this block.
    const Ray aside = ScreenPointToRay(camera, kPortrait, {screen.x - 100.0f, screen.y});
    // At 40 pixels a unit, 100 pixels are 2.5 units along the camera's right axis. That axis is
    // level, so the point in the plane moves by the same 2.5, well over the 0.5 asked for.
    const glm::vec3 miss =
        aside.origin + aside.direction * ((0.5f - aside.origin.y) / aside.direction.y);
    EXPECT_GT(glm::length(glm::vec2(miss.x - 4.0f, miss.z - 2.0f)), 0.5f);
}

TEST(CameraMath, DegenerateSettingsGiveFiniteResults) {
    // These settings put zeros where an orthographic mapping divides: view height and width, depth
    // range and viewport size. The all-zero quaternion likewise has no length to normalise by.
    OrthographicCamera camera;
    camera.halfHeight = 0.0f;
    camera.aspect = 0.0f;
    camera.nearPlane = 5.0f;
    camera.farPlane = 5.0f;
    camera.rotation = glm::quat(0, 0, 0, 0);
    const glm::vec3 screen = WorldToScreen(camera, {0.0f, 0.0f}, {1, 2, 3});
    const Ray ray = ScreenPointToRay(camera, {0.0f, 0.0f}, {10, 10});
    for (float value : {screen.x, screen.y, screen.z, ray.origin.x, ray.origin.y, ray.origin.z}) {
        // isfinite is false for infinity and for NaN alike, so either result of a division by zero
        // fails here.
        EXPECT_TRUE(std::isfinite(value));
    }
}

}  // namespace
}  // namespace engine
