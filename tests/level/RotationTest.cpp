/*
 * Checks two turning components by stepping a headless game and comparing local rotations with
 * quaternions built from an axis and an angle. The steady spin is sampled while it runs under a
 * turned parent. The back-and-forth turn is recorded frame by frame and then sampled at chosen
 * times, and further tests cover its random duration and its stop. Angles between quaternions are
 * compared, which avoids the ambiguity of Euler angles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MotionTestSupport.hpp"
#include "level/ComplicatedRotation.hpp"
#include "level/Rotation.hpp"
#include "platform/core/Engine.hpp"

// Test names print an axis by its scene-data name instead of its bytes.
namespace level {
// This has to stand in the namespace of the enum, since GoogleTest finds PrintTo through the
// argument's namespace.
void PrintTo(ComplicatedRotation::Axis axis, std::ostream* out) {
    *out << engine::EnumName(axis);
}
}  // namespace level

namespace {

using level_testing::AtFps;
using level_testing::StateOf;
using testing_support::TestGame;

// One spin: axis is what the component is told, and ownAxis is the unit vector the test expects it
// to turn about, in the object's own frame. The startAngles tilt the object so that its own axes
// can differ from its parent's.
struct SpinCase {
    level::Rotation::Axis axis;
    float speed;
    engine::Vector3 startAngles;
    engine::Vector3 ownAxis;
};

void PrintTo(const SpinCase& c, std::ostream* out) {
    *out << engine::EnumName(c.axis) << " at " << c.speed << " degrees/s";
}

class RotationSpin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(RotationSpin, TurnsAtASteadyRateAboutItsOwnAxis) {
    const SpinCase c = GetParam();
    TestGame game(testing_support::ShippedAssets(), AtFps(60));
    engine::GameObject& parent = game.engine().CreateObject("Ring");
    // The turned parent makes a world-space spin differ from a local one for the X and Z cases.
    parent.transform().SetEulerAngles({0, 45, 0});
    engine::GameObject& knife = game.engine().CreateObject("Knife", &parent);
    knife.transform().SetLocalEulerAngles(c.startAngles);
    // Taken before the first step, as the expected rotation is built on the untouched start.
    const engine::Quaternion start = knife.transform().LocalRotation();
    auto* rotation = knife.AddComponent<level::Rotation>();
    rotation->axis = c.axis;
    rotation->speed = c.speed;
    for (const float seconds : {0.5F, 1.0F}) {
        // The steps add up over the loop: 30 frames, then 60, which matches 0.5 s and 1 s.
        game.Step(30);
        // Multiplying on the right applies the turn in the object's own frame; on the left it
        // would turn about the parent's axes. At 45 degrees/s the first pass expects 22.5 degrees
        // and the second 45.
        const engine::Quaternion expected = start * engine::AngleAxis(c.speed * seconds, c.ownAxis);
        EXPECT_LT(engine::AngleBetween(knife.transform().LocalRotation(), expected), 0.1F)
            << "after " << seconds << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Axes, RotationSpin,
    ::testing::Values(SpinCase{level::Rotation::Axis::Y, 90.0F, {0, 0, 0}, engine::kUp},
                      SpinCase{level::Rotation::Axis::Y, -90.0F, {0, 0, 0}, engine::kUp},
                      SpinCase{level::Rotation::Axis::X, 45.0F, {0, 90, 0}, engine::kRight},
                      SpinCase{level::Rotation::Axis::Z, 30.0F, {20, 0, 0}, engine::kForward}));

class ComplicatedRotationCycle : public ::testing::TestWithParam<level::ComplicatedRotation::Axis> {
};

// Turn +90 in 1 s, rest 3 s, turn back in 1 s, rest 2 s, and again. Every turn and rest ends on a
// frame, so the later turns run a few frames late (1.5 degrees a frame).
TEST_P(ComplicatedRotationCycle, TurnsRestsTurnsBackAndRests) {
    const level::ComplicatedRotation::Axis axis = GetParam();
    // Z is the remaining case of this chain, so a new axis would need its own branch here.
    const engine::Vector3 unit = axis == level::ComplicatedRotation::Axis::X   ? engine::kRight
                                 : axis == level::ComplicatedRotation::Axis::Y ? engine::kUp
                                                                               : engine::kForward;
    TestGame game(testing_support::ShippedAssets(), AtFps(60));
    auto* turner = game.engine().CreateObject("Gate").AddComponent<level::ComplicatedRotation>();
    turner->axis = axis;
    turner->degrees = 90;
    turner->timeToRotateMinMax = {1, 1};
    // The 2 s is the rest back at the starting angle and the 3 s the rest at the turned angle.
    // With two turns of 1 s a cycle lasts 7 s.
    turner->timeToWaitStart = {2, 0};
    turner->timeToWaitEnd = {0, 3};
    std::vector<engine::Quaternion> rotations;  // index 0: the start frame
    // Nine seconds reach past the 7 s cycle into the second forward turn, which the last two
    // samples check.
    for (int frame = 0; frame < 9 * 60; ++frame) {
        game.Step();
        rotations.push_back(turner->transform().LocalRotation());
    }
    struct Sample {
        float seconds;
        float degrees;
        float tolerance;
    };
    // Samples in mid-turn after a rest allow 5 degrees, a little over three frames at 1.5 degrees
    // each. Samples during a rest allow 0.1, as lateness doesn't show while nothing turns.
    for (const Sample& s : {Sample{0.5F, 45, 1}, Sample{1.1F, 90, 0.1F}, Sample{3.9F, 90, 0.1F},
                            Sample{4.5F, 45, 5}, Sample{5.1F, 0, 0.1F}, Sample{6.9F, 0, 0.1F},
                            Sample{7.5F, 45, 5}, Sample{8.1F, 90, 0.1F}}) {
        const engine::Quaternion at = rotations[static_cast<std::size_t>(s.seconds * 60.0F)];
        EXPECT_LT(engine::AngleBetween(at, engine::AngleAxis(s.degrees, unit)), s.tolerance)
            << "at " << s.seconds << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Axes, ComplicatedRotationCycle,
                         ::testing::Values(level::ComplicatedRotation::Axis::X,
                                           level::ComplicatedRotation::Axis::Y,
                                           level::ComplicatedRotation::Axis::Z));

// Two far-apart durations make the choice visible in the dumped state. The replay with a fresh
// generator works only while this choice is the component's first draw: 0 selects x and 1 selects
// y.
TEST(ComplicatedRotation, DrawsOneOfTheTwoTurnDurations) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        engine::RuntimeConfig config = AtFps(60);
        config.seed = seed;
        TestGame game(testing_support::ShippedAssets(), config);
        auto* turner =
            game.engine().CreateObject("Gate").AddComponent<level::ComplicatedRotation>();
        turner->timeToRotateMinMax = {0.5F, 2.0F};
        game.Step();
        engine::Random fresh(seed);
        EXPECT_EQ(StateOf(*turner)["timeToRotate"].get<float>(), fresh.Int(0, 2) == 0 ? 0.5F : 2.0F)
            << seed;
    }
}

TEST(ComplicatedRotation, StoppedTurnStaysWhereItIs) {
    TestGame game(testing_support::ShippedAssets(), AtFps(60));
    auto* turner = game.engine().CreateObject("Gate").AddComponent<level::ComplicatedRotation>();
    turner->axis = level::ComplicatedRotation::Axis::Y;
    turner->degrees = 90;
    turner->timeToRotateMinMax = {1, 1};
    // Half of the one-second turn has passed, so the stop falls in its middle.
    game.Step(30);
    turner->StopMovement();
    const engine::Quaternion stopped = turner->transform().LocalRotation();
    // Four more seconds are far longer than the half second that the turn had left, so a turn that
    // still ran would be noticed.
    game.Step(240);
    EXPECT_EQ(turner->transform().LocalRotation(), stopped);
    EXPECT_GT(engine::AngleBetween(stopped, {1, 0, 0, 0}), 10.0F);
}

}  // namespace
