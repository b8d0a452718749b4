/*
 * Checks the overlap test between boxes and spheres, including boxes turned about the up axis. Box
 * and Ball build shapes directly, without a scene or colliders, and each named case goes through
 * Overlaps in both argument orders. Several cases sit close to the boundary, for instance a
 * distance of 1.49 against a reach of 1.5, so a slightly wrong test gives a wrong answer.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "platform/physics/WorldShape.hpp"

namespace {

using engine::ColliderKind;
using engine::Vector3;
using engine::WorldShape;

// The second argument holds half sizes, so a unit box has 0.5 on each axis. The yaw becomes a
// matrix of the box's own axes.
WorldShape Box(Vector3 centre, Vector3 half, float yawDegrees = 0.0F) {
    WorldShape shape;
    shape.kind = ColliderKind::Box;
    shape.centre = centre;
    shape.halfExtents = half;
    shape.axes = glm::mat3_cast(engine::AngleAxis(yawDegrees, engine::kUp));
    return shape;
}

WorldShape Ball(Vector3 centre, float radius) {
    WorldShape shape;
    shape.kind = ColliderKind::Sphere;
    shape.centre = centre;
    shape.radius = radius;
    return shape;
}

struct OverlapCase {
    const char* name;
    WorldShape a;
    WorldShape b;
    // Touching counts as overlap: two balls of radius 1 with centres 2 apart expect true, and 2.01
    // apart false.
    bool overlaps;
};
void PrintTo(const OverlapCase& value, std::ostream* out) {
    *out << value.name;
}

class Overlap : public ::testing::TestWithParam<OverlapCase> {};

// Swapping the arguments shows up a box and ball pair that is handled in one order only.
TEST_P(Overlap, AgreesWithTheGeometryInBothOrders) {
    EXPECT_EQ(engine::Overlaps(GetParam().a, GetParam().b), GetParam().overlaps);
    EXPECT_EQ(engine::Overlaps(GetParam().b, GetParam().a), GetParam().overlaps);
}

// About 0.707. In TurnedBoxCornerInside the turned box is thus centred at x = 1.157 and its corner
// reaches back to 0.45, inside the other box's face at 0.5.
const float kDiagonal = 0.5F * std::sqrt(2.0F);  // centre to corner of a turned unit box

INSTANTIATE_TEST_SUITE_P(
    Shapes, Overlap,
    ::testing::Values(
        OverlapCase{"BallsApart", Ball({0, 0, 0}, 1), Ball({2.01F, 0, 0}, 1), false},
        OverlapCase{"BallsTouching", Ball({0, 0, 0}, 1), Ball({0, 2, 0}, 1), true},
        OverlapCase{"BallFacingABox", Ball({0, 0, 1.49F}, 1), Box({0, 0, 0}, {0.5F, 0.5F, 0.5F}),
                    true},
        // The ball is within reach of the face planes but not of the corner.
        OverlapCase{"BallOffABoxCorner", Ball({1.2F, 1.2F, 1.2F}, 1),
                    Box({0, 0, 0}, {0.5F, 0.5F, 0.5F}), false},
        // Square on, the box would stop at x = 0.5; turned, its corner reaches the ball.
        OverlapCase{"BallOnATurnedBoxCorner", Ball({kDiagonal + 0.4F, 0, 0}, 0.5F),
                    Box({0, 0, 0}, {0.5F, 0.5F, 0.5F}, 45), true},
        OverlapCase{"BoxesSideBySide", Box({0, 0, 0}, {0.5F, 0.5F, 0.5F}),
                    Box({1.01F, 0, 0}, {0.5F, 0.5F, 0.5F}), false},
        OverlapCase{"BoxesSharingAFace", Box({0, 0, 0}, {0.5F, 0.5F, 0.5F}),
                    Box({1, 0, 0}, {0.5F, 0.5F, 0.5F}), true},
        // Their axis-aligned bounds overlap, yet the turned box's corner stops short.
        OverlapCase{"TurnedBoxShortOfTheCorner", Box({0, 0, 0}, {0.5F, 0.5F, 0.5F}),
                    Box({1.1F, 0, 1.1F}, {0.5F, 0.5F, 0.5F}, 45), false},
        OverlapCase{"TurnedBoxCornerInside", Box({0, 0, 0}, {0.5F, 0.5F, 0.5F}),
                    Box({0.5F + kDiagonal - 0.05F, 0, 0}, {0.5F, 0.5F, 0.5F}, 45), true},
        OverlapCase{"ThinPlateThroughABall", Box({0, 0, 0}, {2, 2, 0}),
                    Ball({0.5F, 0.5F, 0.3F}, 0.4F), true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
