/*
 * Checks whether a box placed in the world can reach the screen, by building a ViewVolume from
 * projection times view and asking it about a model matrix. A table of placements runs against a
 * plain straight-on camera, several of them close to an edge so that a small error flips the
 * answer. A second test uses a tilted, mirrored camera and takes its world points from screen
 * pixels through that same camera, so no world position has to be worked out by hand.
 */
#include "platform/render/ViewVolume.hpp"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/CameraMath.hpp"

namespace engine {
namespace {

// A camera at the origin looking along -z: it shows x in [-2.5, 2.5], y in [-5, 5] and depths
// 0.1 to 100.
glm::mat4 StraightOn() {
    OrthographicCamera camera;
    camera.halfHeight = 5.0f;
    camera.aspect = 0.5f;
    return ProjectionMatrix(camera) * ViewMatrix(camera);
}

struct Placement {
    const char* what;
    glm::vec3 position;
    glm::vec3 scale;
    float turnDegrees;  // about y
    // In the table, 1.5 has to reach the 0.7 from x 3.2 to the edge at 2.5, but not the 1.4 from x
    // 3.9.
    float footprintSpread;
    bool seen;
};

class ViewVolumeCase : public testing::TestWithParam<Placement> {};

TEST_P(ViewVolumeCase, SeesWhatReachesTheScreen) {
    const Placement& placed = GetParam();
    // Scaling applies first, then the turn, then the move, so the box turns about its own origin
    // and the position stays unscaled.
    glm::mat4 model = glm::translate(glm::mat4(1.0f), placed.position);
    model = glm::rotate(model, glm::radians(placed.turnDegrees), glm::vec3(0, 1, 0));
    model = glm::scale(model, placed.scale);
    const ViewVolume volume(StraightOn());
    EXPECT_EQ(volume.Sees(model, LocalBounds{}, placed.footprintSpread), placed.seen)
        << placed.what;
}

// The expectations fit default bounds reaching 0.5 each way: 2.9 - 0.5 = 2.4 is inside the edge at
// 2.5, 3.1 - 0.5 = 2.6 is not. Turned by 45 degrees a corner reaches 0.707, and 3.2 - 0.707 =
// 2.493 just gets in.
INSTANTIATE_TEST_SUITE_P(
    Placements, ViewVolumeCase,
    testing::Values(Placement{"in the middle", {0, 0, -10}, {1, 1, 1}, 0, 0, true},
                    Placement{"just inside the right edge", {2.9f, 0, -10}, {1, 1, 1}, 0, 0, true},
                    Placement{"just past the right edge", {3.1f, 0, -10}, {1, 1, 1}, 0, 0, false},
                    Placement{"past the top", {0, 5.6f, -10}, {1, 1, 1}, 0, 0, false},
                    Placement{"past the left, but wide", {-4, 0, -10}, {4, 1, 1}, 0, 0, true},
                    Placement{"turned, a corner in view", {3.2f, 0, -10}, {1, 1, 1}, 45, 0, true},
                    Placement{"behind the camera", {0, 0, 1}, {1, 1, 1}, 0, 0, false},
                    Placement{"beyond the far plane", {0, 0, -101}, {1, 1, 1}, 0, 0, false},
                    Placement{"its shadow in view", {3.2f, 0, -10}, {1, 1, 1}, 0, 1.5f, true},
                    Placement{
                        "shadow out of view too", {3.9f, 0, -10}, {1, 1, 1}, 0, 1.5f, false}));

TEST(ViewVolume, FollowsAMirroredTiltedCamera) {
    // The game's camera: looking down at 45 degrees along its +z, mirrored.
    OrthographicCamera camera;
    camera.halfHeight = 7.0f;
    camera.aspect = 9.0f / 16.0f;
    camera.nearPlane = 0.3f;
    camera.farPlane = 1000.0f;
    camera.position = {-5.5f, 11.1f, -5.5f};
    camera.rotation = glm::quat(glm::radians(glm::vec3(45, 45, 0)));
    camera.looksAlongPlusZ = true;
    const ViewVolume volume(ProjectionMatrix(camera) * ViewMatrix(camera));
    const glm::vec3 centre = ScreenToWorld(camera, {540, 960}, {270, 480, 0.5f});
    // Half the view is 7 * 9/16 = 3.94 units for 270 pixels, so 400 pixels past the edge is about
    // 5.8 units outside.
    const glm::vec3 offside = ScreenToWorld(camera, {540, 960}, {-400, 480, 0.5f});
    EXPECT_TRUE(volume.Sees(glm::translate(glm::mat4(1.0f), centre), LocalBounds{}));
    EXPECT_FALSE(volume.Sees(glm::translate(glm::mat4(1.0f), offside), LocalBounds{}));
}

}  // namespace
}  // namespace engine
