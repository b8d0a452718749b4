/*
 * Tests the runner's death, its return to the road and the cool-swipe effect on the generated road
 * that LevelRun sets up. The hazard tests move the runner onto obstacle parts, while the others
 * call Death directly and count frames at 60 per second. Respawn does not end the dead state at
 * once: the runner first passes on to the next turn point, so the respawn tests step until dead
 * clears and then check position, speed and collider. The cool-swipe tests mark road blocks as
 * obstacles, play a whole run and note when the effect lights.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "LevelRun.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/data/SceneData.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/services/Device.hpp"

namespace {

using player::InputTypes;
using player_testing::LevelRun;

// Every lethal part of an object tree: tagged "Ground" and with a collider of its own.
void CollectLethal(engine::GameObject& object, std::vector<engine::Collider*>& out) {
    // A parent is added before its children, and the search goes on below an object that does not
    // qualify itself.
    if (object.CompareTag("Ground")) {
        if (auto* collider = object.GetComponent<engine::Collider>()) {
            out.push_back(collider);
        }
    }
    for (engine::GameObject* child : object.Children()) {
        CollectLethal(*child, out);
    }
}

// Worked out at each call, so a moving part is met where it is now.
engine::Vector3 Centre(const engine::Collider& collider) {
    return collider.ComputeWorldShape().centre;
}

// Searching backwards from position 0 can match only at the start of a line, so the prefix further
// along in a message does not count.
int Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// Each frame puts the runner onto the part until the contact kills it.
bool RunInto(LevelRun& run, const engine::Collider& part, int maxFrames = 10) {
    // The position is set again before each step, because both the part and the runner may have
    // moved since the last one.
    for (int frame = 0; frame < maxFrames && !run.player().dead; ++frame) {
        run.player().transform().SetPosition(Centre(part));
        run.game().Step();
    }
    return run.player().dead;
}

// The parameter is an index into the builder's obstaclePrefabs.
class LethalPart : public ::testing::TestWithParam<int> {};

// One copy of each obstacle, away from the road, met by the runner on one of its lethal parts;
// then every other lethal part of it while dead.
TEST_P(LethalPart, KillsOnceAndIsHarmlessWhileDead) {
    LevelRun run;
    ASSERT_TRUE(run.Ok());
    const auto kind = static_cast<std::size_t>(GetParam());
    const engine::TemplateRef& obstacle = run.builder().obstaclePrefabs[kind];
    engine::GameObject* copy = engine::Instantiate(run.game().engine(), *obstacle,
                                                   {40.0F, 0.0F, 40.0F}, engine::FromEuler({}));
    ASSERT_NE(copy, nullptr);
    run.game().Step(5);
    std::vector<engine::Collider*> lethal;
    CollectLethal(*copy, lethal);
    // Also guards the call to front() below.
    ASSERT_FALSE(lethal.empty()) << obstacle->path;

    ASSERT_TRUE(RunInto(run, *lethal.front())) << obstacle->path;
    EXPECT_FALSE(run.ModelVisible());
    EXPECT_TRUE(run.ColliderIsTrigger());
    EXPECT_TRUE(run.player().deathAnimation->ActiveSelf());
    for (engine::Collider* part : lethal) {
        run.player().transform().SetPosition(Centre(*part));
        run.game().Step(3);
    }
    // One second is longer than the 0.75 s delay, so a second deathEvent caused by the contacts
    // while dead would have begun to show in the count.
    run.game().Step(60);
    EXPECT_TRUE(run.player().dead);
    EXPECT_EQ(run.DeathEvents(), 1) << "one death, one deathEvent 0.75 s later";
    const auto lines = run.game().LogTexts(engine::LogLevel::Info);
    EXPECT_LE(Count(lines, "Death from "), 1);
    EXPECT_EQ(Count(lines, "Player: deathEvent listeners: "), 1);
}

// Used for the test names only. The order has to follow obstaclePrefabs, or a failure would be
// reported under another obstacle's name.
constexpr std::array<const char*, 7> kObstacleNames{
    "MovingBlock", "Spikes", "Knives", "Ring", "Press", "FallingBlock", "RingScaling"};

// Range leaves out its end, so the indices are 0 to 6; the end has to match the length of the name
// list.
INSTANTIATE_TEST_SUITE_P(EveryObstacleKind, LethalPart, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(
                                 kObstacleNames[static_cast<std::size_t>(info.param)]);
                         });

// The event is due at 0.75 * 60 = 45 frames. The checks fall at 44 and 46, which leaves one frame
// of play on either side.
TEST(RunnerDeath, TheDeathEventComesThreeQuartersOfASecondLater) {
    LevelRun run;
    ASSERT_TRUE(run.Ok());
    run.player().Death();
    run.game().Step(44);
    EXPECT_EQ(run.DeathEvents(), 0);
    run.game().Step(2);
    EXPECT_EQ(run.DeathEvents(), 1);
}

// Without a pref the stored setting is left as the level start made it. expected lists the length
// of each vibration in milliseconds.
struct VibrationCase {
    std::optional<int> pref;
    std::vector<int> expected;
};

// GoogleTest finds this by argument type and uses it to show the parameter, so it has to stay in
// the namespace of VibrationCase.
void PrintTo(const VibrationCase& c, std::ostream* out) {
    *out << (c.pref ? "pref " + std::to_string(*c.pref) : std::string("no pref"));
}

class DeathVibration : public ::testing::TestWithParam<VibrationCase> {};

TEST_P(DeathVibration, VibratesOnlyWhenSwitchedOn) {
    LevelRun run;
    ASSERT_TRUE(run.Ok());
    if (GetParam().pref) {
        // Set once the level has started, so the default written at start cannot replace it.
        run.game().prefs().SetInt("Vibration", *GetParam().pref);
    }
    std::vector<int> vibrations;
    run.game().runtime().device().SetVibrationOutput([&](int ms) { vibrations.push_back(ms); });
    run.player().Death();
    run.game().Step(60);
    EXPECT_EQ(vibrations, GetParam().expected);
}

// A fresh install has the vibration on: the level's options panel writes its default at start.
INSTANTIATE_TEST_SUITE_P(Prefs, DeathVibration,
                         ::testing::Values(VibrationCase{std::nullopt, {75}}, VibrationCase{0, {}},
                                           VibrationCase{1, {75}}));

// Dies a little way into segment 0, waits for the lose screen's time, and continues.
void DieMidSegmentAndContinue(LevelRun& run) {
    // The ASSERT macros need a function returning void, and a failure leaves only this helper, not
    // the test that called it.
    const engine::Vector3 start = run.Position();
    ASSERT_TRUE(
        run.game().StepUntil([&] { return glm::distance(run.Position(), start) > 1.5F; }, 300));
    run.player().Death();
    const engine::Vector3 where = run.Position();
    const int gone = run.BlocksGone();
    run.game().Step(60);
    EXPECT_TRUE(engine::SamePoint(run.Position(), where)) << "a dead runner stays put";
    EXPECT_EQ(run.BlocksGone(), gone);
    run.player().Respawn();
    EXPECT_TRUE(run.ModelVisible());
    EXPECT_FALSE(run.player().deathAnimation->ActiveSelf());
    EXPECT_EQ(run.player().speed, 2.0F * run.player().swipeSpeed);
    EXPECT_TRUE(run.player().dead) << "still passing through until the next turn point";
}

TEST(RunnerRespawn, SwipeModeRunsOnAtDoubleSpeedAndRevivesStandingAtTheNextTurnPoint) {
    LevelRun run;
    ASSERT_TRUE(run.Ok());
    run.SwipeRight();
    DieMidSegmentAndContinue(run);
    const int gone = run.BlocksGone();
    // A physics step lasts 0.02 s and a frame 1/60 s, about 0.0167 s. A frame therefore holds one
    // step or none, and the runner moves by exactly one step length or not at all.
    const float stepLength = 2.0F * run.player().swipeSpeed * 0.02F;
    for (int frame = 0; frame < 6; ++frame) {
        const engine::Vector3 before = run.Position();
        run.game().Step();
        const float moved = glm::distance(run.Position(), before);
        EXPECT_TRUE(moved == 0.0F || std::abs(moved - stepLength) < 1e-4F)
            << moved << ": each physics step moves at double swipe speed";
    }

    ASSERT_TRUE(run.game().StepUntil([&] { return !run.player().dead; }, 300));
    EXPECT_TRUE(run.AtTurnPoint(0));
    // Reaching turn point 0 ends segment 0, so curTurn already names the next one.
    EXPECT_EQ(run.player().curTurn, 1);
    EXPECT_EQ(run.player().speed, 0.0F);
    EXPECT_FALSE(run.ColliderIsTrigger());
    EXPECT_TRUE(run.ModelVisible());
    EXPECT_GT(run.BlocksGone(), gone) << "blocks left while dead still drop";
    run.game().Step(30);
    EXPECT_TRUE(run.AtTurnPoint(0)) << "it waits for the next swipe";
}

TEST(RunnerRespawn, HoldModeRevivesAtTheNextTurnPointAndKeepsRunning) {
    LevelRun run(InputTypes::HOLD);
    ASSERT_TRUE(run.Ok());
    // The pointer stays down through the death and the respawn until it is released below, so the
    // runner has an input to obey as soon as it revives.
    run.game().PressPointer();
    run.game().Step();
    DieMidSegmentAndContinue(run);
    ASSERT_TRUE(run.game().StepUntil([&] { return !run.player().dead; }, 300));
    EXPECT_EQ(run.player().curTurn, 1);
    EXPECT_FALSE(run.ColliderIsTrigger());
    EXPECT_GT(run.player().speed, 0.0F) << "it runs on through the turn";
    // The runner comes out of the respawn at double swipe speed, and 26 frames, about 0.43 s, are
    // allowed for its speed to settle near maxSpeed.
    run.game().Step(26);
    EXPECT_NEAR(run.player().speed, run.player().maxSpeed, 0.3F)
        << "the held pointer sets the pace again";
    run.game().ReleasePointer();
    run.game().Step(25);
    // Shows that the stop comes from the release and not from reaching the end of the road.
    EXPECT_FALSE(run.player().Finished());
    EXPECT_EQ(run.player().speed, 0.0F);
}

TEST(RunnerRespawn, ADeadRunnerIgnoresHoldInputUntilItContinues) {
    LevelRun run(InputTypes::HOLD);
    ASSERT_TRUE(run.Ok());
    run.player().Death();
    const engine::Vector3 where = run.Position();
    run.game().PressPointer();
    run.game().Step(30);
    run.game().ReleasePointer();
    run.game().Step(30);
    EXPECT_TRUE(engine::SamePoint(run.Position(), where));
}

// Dead on the last run: the runner passes into the pan dead, comes back above it and lands.
TEST(RunnerRespawn, ARunnerStillDeadAtTheLastTurnPointRevivesThereAndLandsInThePan) {
    LevelRun run;
    ASSERT_TRUE(run.Ok());
    // Plays the road up to the last segment. SwipeRight has already stepped the frame that reads
    // the swipe, so waiting for the coroutine to clear waits for that run to end.
    while (run.player().curTurn < run.LastTurn()) {
        run.SwipeRight();
        ASSERT_TRUE(run.game().StepUntil([&] { return !run.player().coroutine; }, 600));
    }
    run.SwipeRight();
    // Six frames take the runner into the last run before it dies, so the next turn point is the
    // final one.
    run.game().Step(6);
    run.player().Death();
    run.game().Step(60);
    run.player().Respawn();
    ASSERT_TRUE(run.game().StepUntil([&] { return !run.player().dead; }, 600));
    EXPECT_TRUE(run.AtTurnPoint(run.LastTurn()));
    EXPECT_EQ(run.Finishes(), 1);
    EXPECT_TRUE(run.player().Finished());
    // Two more seconds give the landing time to end in the Rest state and would reveal a second
    // finish.
    run.game().Step(120);
    EXPECT_EQ(run.Finishes(), 1);
    EXPECT_EQ(run.player().animator->CurrentState(), "Rest");
}

// The blocks whose top lies strictly inside segment k (between its two turn points).
std::vector<level::Falling*> BlocksInside(LevelRun& run, int k) {
    const auto& points = run.player().turnPositions;
    // Segment 0 has no turn point before it and is measured from where the runner stands, so this
    // has to be called before the first swipe.
    const engine::Vector3 from = k == 0 ? run.Position() : points[static_cast<std::size_t>(k - 1)];
    const engine::Vector3 to = points[static_cast<std::size_t>(k)];
    std::vector<level::Falling*> inside;
    for (level::Falling* block : run.Blocks()) {
        const engine::Vector3 top = block->transform().Position() + engine::Vector3(0, 1.1F, 0);
        // The two distances add up to the segment's length only for a point on the line between
        // its ends. On a segment of length 10, a top 4 along gives 4 + 6 = 10, but one 1 to the
        // side gives about 4.12 + 6.08 = 10.2 and is left out.
        const float along = glm::distance(from, top) + glm::distance(top, to);
        if (std::abs(along - glm::distance(from, to)) < 0.01F && !engine::SamePoint(top, from) &&
            !engine::SamePoint(top, to)) {
            inside.push_back(block);
        }
    }
    return inside;
}

struct CoolCase {
    const char* name;
    // A segment listed twice gets two different blocks.
    std::vector<int> obstacleSegments;  // one obstacle block on each listed segment
    float pauseSeconds;                 // before each swipe
    int litAtTurn;                      // curTurn when the effect lights, -1 for never
};

void PrintTo(const CoolCase& c, std::ostream* out) {
    *out << c.name;
}

class CoolSwipe : public ::testing::TestWithParam<CoolCase> {};

TEST_P(CoolSwipe, LightsAfterQuickSwipesPastObstaclesOnTwoSegmentsInARow) {
    const CoolCase& c = GetParam();
    LevelRun run;
    ASSERT_TRUE(run.Ok());
    ASSERT_GE(run.LastTurn(), 2);
    // Counts the blocks already taken on each segment. For {1, 1} the first pass marks block 0 and
    // the second block 1; the assertion below keeps that index within the list.
    std::vector<int> used(static_cast<std::size_t>(run.LastTurn()) + 1, 0);
    for (int segment : c.obstacleSegments) {
        const auto inside = BlocksInside(run, segment);
        const auto slot = static_cast<std::size_t>(segment);
        ASSERT_GT(inside.size(), static_cast<std::size_t>(used[slot])) << "segment " << segment;
        inside[static_cast<std::size_t>(used[slot]++)]->isObstacle = true;
    }
    engine::GameObject& effect = *run.player().coolEffect;
    std::vector<int> litAt;
    const int pause = static_cast<int>(c.pauseSeconds * 60.0F);
    for (int frame = 0; frame < 4000 && run.Finishes() == 0; ++frame) {
        // Swipes go out on passes whose number divides by pause + 1. Without a pause that is every
        // pass at which the runner stands; with 2 s it is pass 0, 121, 242 and so on.
        if (!run.player().coroutine && frame % (pause + 1) == 0) {
            run.SwipeRight();
        }
        const bool wasLit = effect.ActiveSelf();
        run.game().Step();
        // Only the change from dark to lit is noted, so an effect that stays on over many frames
        // is not listed again.
        if (!wasLit && effect.ActiveSelf()) {
            litAt.push_back(run.player().curTurn);
        }
    }
    // A run that got stuck would also leave the list empty, so the cases that expect no light mean
    // something only after a finish.
    ASSERT_EQ(run.Finishes(), 1);
    EXPECT_EQ(litAt, c.litAtTurn < 0 ? std::vector<int>{} : std::vector<int>{c.litAtTurn});
    run.game().Step(60);
    EXPECT_FALSE(effect.ActiveSelf()) << "the sparkle ring is brief";
}

// The first and last cases mark the same segments and differ only in the pause, which shows that
// quick swipes are needed as well as obstacles.
INSTANTIATE_TEST_SUITE_P(Records, CoolSwipe,
                         ::testing::Values(CoolCase{"FirstAndSecondSegment", {0, 1}, 0.0F, 2},
                                           CoolCase{"TwoOnOneSegment", {1, 1}, 0.0F, -1},
                                           CoolCase{"OnlyTheFirstSegment", {0}, 0.0F, -1},
                                           CoolCase{"SlowSwipes", {0, 1}, 2.0F, -1}),
                         [](const ::testing::TestParamInfo<CoolCase>& info) {
                             // Becomes part of the test's name, so each case needs a unique name
                             // made of letters and digits.
                             return std::string(info.param.name);
                         });

}  // namespace
