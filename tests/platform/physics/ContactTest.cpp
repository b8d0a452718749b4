/*
 * Checks which contact hooks the physics world raises, in what order and on which step. Each test
 * builds a small scene, steps the game, and compares the journal collected by ContactLog with the
 * expected lines; Take is called between stages to look at one stretch at a time. One game step
 * runs one physics step here, so the number after @ can be worked out from positions and speeds.
 * Later tests end contacts from outside and from within a callback.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "PhysicsScene.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;
using Journal = std::vector<std::string>;

// A ball with a kinematic body rolls along +z at 0.25 units a step.
GameObject& RollingBall(PhysicsScene& scene, Vector3 position, Vector3 velocity = {0, 0, 12.5F}) {
    GameObject& ball = scene.Object("Ball", position);
    ball.AddComponent<engine::Rigidbody>();
    scene.Sphere(ball, 0.5F, false);
    // The default 12.5 units a second over a 0.02 second step gives the 0.25 units a step used in
    // the step counts below.
    ball.AddComponent<Mover>()->velocity = velocity;
    scene.Log(ball);
    return ball;
}

TEST(Contacts, BallThroughARowOfTriggersEntersAndLeavesEachInRoadOrder) {
    PhysicsScene scene;
    // Box k spans z in [c - 0.5, c + 0.5]; the ball (radius 0.5) is at 0.25 n after step n, so
    // it first touches at the first n with 0.25 n >= c - 1 and is clear once 0.25 n > c + 1.
    struct Gate {
        const char* name;
        float centre;
        int enterStep;
        int exitStep;
    };
    // For Gate1, 0.25 n >= 2.1 first holds at n = 9 and 0.25 n > 4.1 at n = 17. The odd 0.1 in
    // each centre keeps the thresholds between steps (8.4 and 16.4), so rounding cannot shift the
    // answer by one.
    const Gate gates[] = {{"Gate1", 3.1F, 9, 17}, {"Gate2", 6.1F, 21, 29}, {"Gate3", 9.1F, 33, 41}};
    for (const Gate& gate : gates) {
        GameObject& box = scene.Object(gate.name, {0, 0, gate.centre});
        scene.Box(box, {1, 1, 1}, true);
        scene.Log(box);
    }
    RollingBall(scene, {0, 0, 0});

    scene.game.Step(45);

    Journal expected;
    // The ball has left one gate before it reaches the next (17 before 21), so the expected lines
    // can be appended gate by gate. Within a contact the gate hears first, then the ball.
    for (const Gate& gate : gates) {
        const std::string name = gate.name;
        const std::string enter = std::to_string(gate.enterStep);
        const std::string exit = std::to_string(gate.exitStep);
        expected.insert(expected.end(),
                        {name + ":Enter:Ball@" + enter, "Ball:Enter:" + name + "@" + enter,
                         name + ":Exit:Ball@" + exit, "Ball:Exit:" + name + "@" + exit});
    }
    EXPECT_EQ(scene.Take(), expected);
}

TEST(Contacts, TriggerFlagChangedWhileOverlappingEndsOneContactAndStartsTheOther) {
    PhysicsScene scene;
    // The box's near face is at z = 0.3 and the resting ball reaches 0.5, so they overlap
    // throughout and only the flag changes. The box has no log, which leaves just the ball's side
    // in the journal.
    GameObject& box = scene.Object("Box", {0, 0, 0.8F});
    engine::BoxCollider& collider = scene.Box(box, {1, 1, 1}, false);
    RollingBall(scene, {0, 0, 0}, {0, 0, 0}).GetComponent<ContactLog>();

    scene.game.Step();
    EXPECT_EQ(scene.Take(), (Journal{"Ball:Collision:Box/Untagged@1"}));
    scene.game.Step();
    // A contact that merely continues must not be reported again.
    EXPECT_EQ(scene.Take(), Journal{});

    // The change is picked up by the next step, 3, and the second step shows that Enter is not
    // repeated.
    collider.isTrigger = true;
    scene.game.Step(2);
    EXPECT_EQ(scene.Take(), (Journal{"Ball:Enter:Box@3"}));

    collider.isTrigger = false;
    scene.game.Step(2);
    // The old trigger contact is closed before the solid one opens, both within step 5.
    EXPECT_EQ(scene.Take(), (Journal{"Ball:Exit:Box@5", "Ball:Collision:Box/Untagged@5"}));
}

struct Ending {
    const char* name;
    // Run between two steps, once the ball is known to be inside the volume.
    std::function<void(PhysicsScene&, GameObject&)> end;
    Journal after;  // what the ball hears from the end on
};
void PrintTo(const Ending& value, std::ostream* out) {
    *out << value.name;
}

class VolumeEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(VolumeEnding, RaisesOneExitAndNoVolumeStaysEntered) {
    PhysicsScene scene;
    GameObject& volume = scene.Object("Volume", {0, 0, 0.5F});
    scene.Box(volume, {2, 2, 2}, true);
    RollingBall(scene, {0, 0, 0}, {0, 0, 0});
    scene.game.Step();
    // Without this Enter there would be no contact to end, so the rest of the test would prove
    // nothing.
    ASSERT_EQ(scene.Take(), (Journal{"Ball:Enter:Volume@1"}));

    GetParam().end(scene, volume);
    // Extra steps give a repeated Exit or a fresh Enter the chance to show up.
    scene.game.Step(3);
    EXPECT_EQ(scene.Take(), GetParam().after);
}

// Disabling or destroying the volume gives an Exit stamped 1, before the frame count moves on.
// Turning it solid only shows in the next physics step, so that Exit is stamped 2 and comes with
// the new collision.
INSTANTIATE_TEST_SUITE_P(
    Contacts, VolumeEnding,
    ::testing::Values(Ending{"Deactivated",
                             [](PhysicsScene&, GameObject& v) { v.SetActive(false); },
                             {"Ball:Exit:Volume@1"}},
                      Ending{"ColliderDisabled",
                             [](PhysicsScene&, GameObject& v) {
                                 v.GetComponent<engine::Collider>()->SetEnabled(false);
                             },
                             {"Ball:Exit:Volume@1"}},
                      Ending{"Destroyed",
                             [](PhysicsScene& s, GameObject& v) { s.game.engine().Destroy(&v); },
                             {"Ball:Exit:Volume@1"}},
                      Ending{"ColliderDestroyed",
                             [](PhysicsScene& s, GameObject& v) {
                                 // Only the collider goes; its object stays alive, unlike in the
                                 // Destroyed case.
                                 s.game.engine().Destroy(v.GetComponent<engine::Collider>());
                             },
                             {"Ball:Exit:Volume@1"}},
                      Ending{"TurnedSolid",
                             [](PhysicsScene&, GameObject& v) {
                                 v.GetComponent<engine::Collider>()->isTrigger = false;
                             },
                             {"Ball:Exit:Volume@2", "Ball:Collision:Volume/Untagged@2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Slides its object (no body: a static collider moved by game code) every physics step.
class Slider : public engine::Component {
public:
    Vector3 velocity{0.0F};
    void FixedUpdate() override { transform().Translate(velocity * engine().time().DeltaTime()); }
};

TEST(Contacts, MovingSolidObstacleTouchingAKinematicBodyRaisesOneCollisionEnter) {
    PhysicsScene scene;
    GameObject& obstacle = scene.Object("Obstacle", {-3.1F, 0, 0});
    scene.Box(obstacle, {1, 1, 1}, false);
    obstacle.AddComponent<Slider>()->velocity = {12.5F, 0, 0};
    scene.Log(obstacle);
    GameObject& ball = RollingBall(scene, {0, 0, 0}, {0, 0, 0});
    ball.SetTag("Player");

    // Touching from step 9 (x = -0.85) until it is past the ball at step 17.
    scene.game.Step(25);
    // Each side names the other with its tag. Leaving at step 17 adds no line, because ContactLog
    // has no hook for the end of a solid contact.
    EXPECT_EQ(scene.Take(),
              (Journal{"Obstacle:Collision:Ball/Player@9", "Ball:Collision:Obstacle/Untagged@9"}));
}

TEST(Contacts, CallbacksReachTheColliderObjectAndItsBodyObjectUnderAMovingParent) {
    PhysicsScene scene;
    GameObject& gate = scene.Object("Gate", {0, 0, 5});
    scene.Box(gate, {4, 4, 0.2F}, true);
    scene.Log(gate);
    GameObject& player = scene.Object("Player", {0, 0, 0});
    player.AddComponent<engine::Rigidbody>();
    player.AddComponent<Mover>()->velocity = {0, 0, 12.5F};
    scene.Log(player);
    // A scaled child: its box reaches 1 unit ahead of the player.
    GameObject& nose = scene.Object("Nose", {0, 0, 0.5F}, &player);
    // The scale doubles the 0.5 box to 1 unit, so it reaches 0.5 beyond its centre, which is
    // itself 0.5 ahead of the player.
    nose.transform().SetLocalScale({2, 2, 2});
    scene.Box(nose, {0.5F, 0.5F, 0.5F}, false);
    scene.Log(nose);

    // The nose's front is at 0.25 n + 1; the gate's back face is at 4.9: step 16.
    scene.game.Step(16);
    // The gate is told about Nose, which holds the collider, and not about Player. The player
    // hears of the gate as well because its body carries that collider. At step 15 the front is
    // only at 4.75, short of 4.9.
    EXPECT_EQ(scene.Take(),
              (Journal{"Gate:Enter:Nose@16", "Nose:Enter:Gate@16", "Player:Enter:Gate@16"}));
}

TEST(Contacts, StaticColliderPutUnderABodyStartsPairingWithStaticVolumes) {
    PhysicsScene scene;
    GameObject& zone = scene.Object("Zone", {0, 0, 0});
    scene.Box(zone, {4, 4, 4}, true);
    GameObject& crate = scene.Object("Crate", {0, 0, 0});
    scene.Box(crate, {1, 1, 1}, false);
    scene.Log(crate);
    GameObject& player = scene.Object("Player", {10, 0, 0});
    player.AddComponent<engine::Rigidbody>();

    // Two static colliders never pair, however much they overlap.
    scene.game.Step(2);
    EXPECT_EQ(scene.Take(), Journal{});

    // The player is at x = 10, outside the zone, so the Enter that follows also depends on the
    // crate keeping its world position when it gets a parent. Nothing else changes: the crate now
    // belongs to a body and may pair with a static volume.
    crate.SetParent(&player);
    scene.game.Step();
    EXPECT_EQ(scene.Take(), (Journal{"Crate:Enter:Zone@3"}));
}

// Destroys or deactivates objects from inside its own trigger callback.
class Wrecker : public engine::Component {
public:
    // Has to be set before the first contact, since calling an empty std::function throws.
    std::function<void(Wrecker&, engine::Collider&)> action;
    void OnTriggerEnter(engine::Collider& other) override { action(*this, other); }
};

struct Wreck {
    const char* name;
    std::function<void(Wrecker&, engine::Collider&)> action;
    // The trap's callback runs before the ball's. A trap that removes itself still leaves the ball
    // an Enter and an Exit in frame 1, while a ball destroyed by the trap hears nothing.
    Journal ballHears;
};
void PrintTo(const Wreck& value, std::ostream* out) {
    *out << value.name;
}

class CallbackWreck : public ::testing::TestWithParam<Wreck> {};

TEST_P(CallbackWreck, IsSafeAndLeavesNoContactBehind) {
    PhysicsScene scene;
    GameObject& trap = scene.Object("Trap", {0, 0, 0.5F});
    scene.Box(trap, {2, 2, 2}, true);
    trap.AddComponent<Wrecker>()->action = GetParam().action;
    RollingBall(scene, {0, 0, 0}, {0, 0, 0});

    scene.game.Step(3);
    EXPECT_EQ(scene.Take(), GetParam().ballHears);
    // The scene starts with two colliders, the trap's and the ball's, and each action takes out at
    // least one. A deactivated object's collider must therefore leave the count too.
    EXPECT_LE(scene.World().ColliderCount(), 1U);
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, CallbackWreck,
    ::testing::Values(
        Wreck{"DestroysItself",
              [](Wrecker& w, engine::Collider&) { w.engine().Destroy(&w.gameObject()); },
              {"Ball:Enter:Trap@1", "Ball:Exit:Trap@1"}},
        Wreck{"DeactivatesItself",
              [](Wrecker& w, engine::Collider&) { w.gameObject().SetActive(false); },
              {"Ball:Enter:Trap@1", "Ball:Exit:Trap@1"}},
        Wreck{"DestroysTheOther",
              [](Wrecker& w, engine::Collider& other) { w.engine().Destroy(&other.gameObject()); },
              {}},
        Wreck{"DestroysBoth",
              [](Wrecker& w, engine::Collider& other) {
                  // The wrecker's own object goes last, as w is needed to reach the engine for
                  // both calls.
                  w.engine().Destroy(&other.gameObject());
                  w.engine().Destroy(&w.gameObject());
              },
              {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
