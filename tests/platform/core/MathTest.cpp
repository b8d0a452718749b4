/*
 * Checks the engine's rotation, movement and parent-child pose maths against values worked out by
 * hand. Vectors from rotations are compared per axis within 1e-4, while exact equality is kept for
 * steps that must land on a given point. The last test drives the same yaw convention through two
 * linked objects in a test game.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestGame.hpp"
#include "platform/core/MathUtil.hpp"

namespace {

using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4F);
    EXPECT_NEAR(actual.y, expected.y, 1e-4F);
    EXPECT_NEAR(actual.z, expected.z, 1e-4F);
}

TEST(Math, YawTurnsLocalXToCosZeroMinusSin) {
    for (float yaw : {0.0F, 30.0F, 90.0F, 180.0F, 270.0F, -45.0F}) {
        const engine::Quaternion rotation = engine::FromEuler({0.0F, yaw, 0.0F});
        const float r = glm::radians(yaw);
        ExpectNear(rotation * engine::kRight, {std::cos(r), 0.0F, -std::sin(r)});
    }
}

TEST(Math, EulerAnglesRoundTripInZeroTo360) {
    for (const Vector3& euler : {Vector3{0, 90, 0}, Vector3{30, 45, 10}, Vector3{350, 200, 5},
                                 Vector3{0, 270, 0}, Vector3{80, 10, 120}}) {
        // The comparison does not wrap angles, so ToEuler has to answer 0 and not 360 for a zero
        // axis.
        ExpectNear(engine::ToEuler(engine::FromEuler(euler)), euler);
    }
    ExpectNear(engine::ToEuler(engine::FromEuler({0, -90, 0})), {0, 270, 0});
}

TEST(Math, MoveTowardsStopsExactlyAtTheTarget) {
    EXPECT_EQ(engine::MoveTowards(Vector3(0), Vector3(1, 0, 0), 0.25F), Vector3(0.25F, 0, 0));
    // Only 0.1 is left and the step is 0.25, so the result is the target itself, not 1.15.
    EXPECT_EQ(engine::MoveTowards(Vector3(0.9F, 0, 0), Vector3(1, 0, 0), 0.25F), Vector3(1, 0, 0));
    EXPECT_TRUE(engine::SamePoint(Vector3(1, 2, 3), Vector3(1, 2, 3.000001F)));
    EXPECT_FALSE(engine::SamePoint(Vector3(1, 2, 3), Vector3(1, 2, 3.001F)));
}

TEST(Math, RotateTowardsLimitsTheStep) {
    const engine::Quaternion from = engine::FromEuler({0, 0, 0});
    const engine::Quaternion to = engine::FromEuler({0, 90, 0});
    EXPECT_NEAR(engine::AngleBetween(from, engine::RotateTowards(from, to, 30.0F)), 30.0F, 1e-3F);
    // The gap is 90 degrees, so a step of 120 ends at the target, not 30 degrees past it.
    EXPECT_NEAR(engine::AngleBetween(to, engine::RotateTowards(from, to, 120.0F)), 0.0F, 1e-3F);
}

TEST(Math, LookRotationPointsForwardAlongTheDirection) {
    const Vector3 direction = glm::normalize(Vector3(1, -1, 1));
    ExpectNear(engine::LookRotation(direction) * engine::kForward, direction);
}

TEST(Transform, WorldPoseComesThroughTheParentChain) {
    testing_support::TestGame game;
    engine::GameObject& parent = game.engine().CreateObject("Parent");
    engine::GameObject& child = game.engine().CreateObject("Child", &parent);
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), the
    // yaw turns it to (0, 0, -2), and the parent's position makes it (10, 0, -2).
    ExpectNear(child.transform().Position(), {10, 0, -2});
    ExpectNear(child.transform().EulerAngles(), {0, 90, 0});
    EXPECT_EQ(child.Path(), "Parent/Child");

    child.transform().SetPosition({0, 5, 0});
    ExpectNear(child.transform().Position(), {0, 5, 0});
    // Detaching keeps the world position; only the path changes.
    child.SetParent(nullptr);
    ExpectNear(child.transform().Position(), {0, 5, 0});
    EXPECT_EQ(child.Path(), "Child");
}

}  // namespace
