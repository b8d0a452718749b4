/*
 * Plays whole runs of the level scene through LevelRun and checks what the runner, camera and
 * blocks do in each input mode. Most tests drive the pointer and then step the game until the
 * runner's state shows the result, while two call Swipe directly to reach cases a pointer gesture
 * would blur. The runner's coroutine is the main signal: it is set while a swiped run is under way
 * and empty once the runner has stopped.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "LevelRun.hpp"
#include "platform/animation/Animator.hpp"
#include "player/InputReader.hpp"

namespace {

using levelgen::DIRECTIONS;
using player::InputTypes;
using player_testing::LevelRun;

// The tests read 0 as no direction set; a swipe must make it non-zero at once, and hold mode must
// leave it at 0.
int Direction(LevelRun& run) {
    return run.player().animator->GetInteger("MovementDirection");
}

// Swipe mode as a player plays it: a mouse swipe at every stop, from the start into the pan.
TEST(RunnerRun, SwipeModeRunsTurnPointByTurnPointIntoThePan) {
    LevelRun run;
    ASSERT_TRUE(run.Ok());
    const std::size_t blocks = run.Blocks().size();
    ASSERT_GT(blocks, 0U);
    const engine::Vector3 start = run.Position();
    run.game().Step(30);
    EXPECT_TRUE(engine::SamePoint(run.Position(), start)) << "no swipe, no run";

    engine::Transform& camera = run.camera().transform();
    // Taken before the first swipe, so each later stop is measured against the camera's starting
    // distance and angle.
    const engine::Vector3 offset = camera.Position() - start;
    const engine::Quaternion view = camera.Rotation();
    // The bound is inclusive because the swipe at the last turn starts the final run. That pass
    // skips the wait at the bottom and leaves the landing to the checks after the loop.
    for (int k = 0; k <= run.LastTurn(); ++k) {
        EXPECT_EQ(run.player().curTurn, k);
        EXPECT_TRUE(run.camera().player) << "the camera follows until the last run begins";
        // The view keeps its distance and only slides across to frame the road ahead.
        const engine::Vector3 slide = camera.Position() - (run.Position() + offset);
        // A zero dot product with the view direction means the camera moved neither nearer nor
        // farther; movement across the view is still allowed.
        EXPECT_NEAR(glm::dot(slide, camera.Forward()), 0.0F, 1e-3F);
        EXPECT_EQ(camera.Rotation(), view);
        EXPECT_EQ(Direction(run), 0);
        run.SwipeRight();
        // Only the first heading is pinned to a value, since later segments may turn either way
        // and need only be non-zero.
        if (k == 0) {
            EXPECT_EQ(Direction(run), 1) << "the first run heads up the screen, +x and +z";
        }
        EXPECT_NE(Direction(run), 0);
        EXPECT_EQ(static_cast<bool>(run.camera().player), k < run.LastTurn())
            << "the swipe of the last segment starts the finish shot, segment " << k;
        if (k < run.LastTurn()) {
            // The wait has to end before the next pass, because a swipe made while the coroutine
            // runs is ignored. The limit of 600 frames turns a runner that never stops into a
            // failure instead of a hang.
            ASSERT_TRUE(run.game().StepUntil([&] { return !run.player().coroutine; }, 600));
            EXPECT_TRUE(run.AtTurnPoint(k)) << "stopped at turn point " << k;
            EXPECT_EQ(run.player().speed, 0.0F);
        }
    }
    ASSERT_TRUE(run.game().StepUntil([&] { return run.Finishes() > 0; }, 600));
    EXPECT_TRUE(run.player().Finished());
    EXPECT_EQ(run.player().animator->CurrentState(), "Jump");
    // The finish can be counted before the runner has come down, so its arrival over the last turn
    // point gets a wait of its own.
    ASSERT_TRUE(run.game().StepUntil([&] { return run.AtTurnPoint(run.LastTurn()); }, 300));
    // These extra frames let the remaining blocks fall, and would also expose a runner that drifts
    // off or a finish counted twice.
    run.game().Step(200);
    EXPECT_TRUE(run.AtTurnPoint(run.LastTurn())) << "it rests above the pan";
    EXPECT_EQ(run.Finishes(), 1);
    EXPECT_EQ(static_cast<std::size_t>(run.BlocksGone()), blocks) << "each block left once";
    EXPECT_TRUE(run.Blocks().empty()) << "every block left has fallen and gone";
    EXPECT_FALSE(run.player().dead);
}

TEST(RunnerRun, HoldModeTakesEveryTurnWithoutStopping) {
    LevelRun run(InputTypes::HOLD);
    ASSERT_TRUE(run.Ok());
    ASSERT_EQ(run.player().inputType, InputTypes::HOLD);
    const std::size_t blocks = run.Blocks().size();
    run.game().PressPointer();
    // The pointer stays down from here. A few frames pass before sampling starts, so the
    // standstill before the press takes effect is not mistaken for a stop.
    run.game().Step(3);
    // Seeded with the current turn so that back() is valid on the first call of the lambda below.
    std::vector<int> turns{run.player().curTurn};
    bool stopped = false;
    bool directionSet = false;
    ASSERT_TRUE(run.game().StepUntil(
        [&] {
            if (run.player().curTurn != turns.back()) {
                turns.push_back(run.player().curTurn);
            }
            // Both flags latch: one frame at zero speed or with a direction set anywhere in the
            // run is enough to fail the checks afterwards.
            stopped = stopped || run.player().speed == 0.0F;
            directionSet = directionSet || Direction(run) != 0;
            return run.Finishes() > 0;
        },
        3000));
    // With a last turn of 3 this is 0, 1, 2, 3, so a turn that is skipped, repeated or taken out
    // of order makes the lists differ.
    std::vector<int> expected;
    for (int k = 0; k <= run.LastTurn(); ++k) {
        expected.push_back(k);
    }
    EXPECT_EQ(turns, expected);
    EXPECT_FALSE(stopped) << "the held runner never stops before the pan";
    EXPECT_FALSE(directionSet) << "hold mode sets no direction";
    EXPECT_TRUE(run.camera().player) << "no finish shot in hold mode";

    run.game().ReleasePointer();
    ASSERT_TRUE(run.game().StepUntil([&] { return run.AtTurnPoint(run.LastTurn()); }, 300))
        << "it glides into the pan even when the finger goes";
    run.game().Step(200);
    EXPECT_EQ(run.Finishes(), 1);
    EXPECT_EQ(static_cast<std::size_t>(run.BlocksGone()), blocks);
    // The press is logged when it begins and not in each held frame, so the whole run leaves
    // exactly one such line.
    int presses = 0;
    for (const std::string& line : run.game().LogTexts(engine::LogLevel::Info)) {
        presses += line == "Нажали" ? 1 : 0;
    }
    EXPECT_EQ(presses, 1);
}

// The session's choice is handed over at every start of the level scene, whatever the scene
// data says, before the first input is read.
TEST(RunnerRun, HoldModeReachesTheReaderAndRunnerAfterEverySceneLoad) {
    LevelRun run(InputTypes::HOLD);
    ASSERT_TRUE(run.Ok());
    // The first pass checks the scene the game started with, the second the one loaded at the end
    // of the first. Reader and runner are looked up afresh in each pass because a load replaces
    // the scene's objects.
    for (int load = 0; load < 2; ++load) {
        auto* reader = run.game().engine().FindFirst<player::InputReader>();
        auto* runner = run.game().engine().FindFirst<player::PlayerMovement>();
        ASSERT_NE(reader, nullptr);
        ASSERT_NE(runner, nullptr);
        EXPECT_EQ(reader->inputType, InputTypes::HOLD) << "load " << load;
        EXPECT_EQ(runner->inputType, InputTypes::HOLD) << "load " << load;
        const engine::Vector3 start = runner->transform().Position();
        run.game().PressPointer();
        run.game().Step(20);
        EXPECT_GT(runner->speed, 0.0F);
        EXPECT_FALSE(engine::SamePoint(runner->transform().Position(), start));
        // Letting go and stepping once before the load makes the next pass begin with a new press.
        run.game().ReleasePointer();
        run.game().Step();
        run.game().engine().LoadScene("level");
        run.game().Step(2);
    }
}

TEST(RunnerRun, HoldReleasedHalfwayRampsDownFromWhereItGotToExactlyZero) {
    LevelRun run(InputTypes::HOLD);
    ASSERT_TRUE(run.Ok());
    player::PlayerMovement& runner = run.player();
    // Converts half the ramp-up time to frames at 60 per second: a time of 0.5 s would give 15.
    const int halfUp = static_cast<int>(runner.timeToSpeedUp * 60.0F / 2.0F);
    run.game().PressPointer();
    run.game().Step(halfUp + 1);
    const float reached = runner.speed;
    EXPECT_GT(reached, 0.3F * runner.maxSpeed);
    EXPECT_LT(reached, 0.7F * runner.maxSpeed);
    run.game().ReleasePointer();
    run.game().Step();
    // One frame after the release the speed must lie between 80 and 100 percent of what was
    // reached. A ramp starting from maxSpeed would land above that, as the speed reached is below
    // 0.7 of the maximum.
    EXPECT_LE(runner.speed, reached);
    EXPECT_GT(runner.speed, 0.8F * reached) << "the ramp down starts from the speed reached";
    // The two spare frames cover the fraction lost in the cast and the frame in which the ramp
    // ends.
    run.game().Step(static_cast<int>(runner.timeToSpeedDown * 60.0F) + 2);
    EXPECT_EQ(runner.speed, 0.0F);
}

TEST(RunnerRun, OneSwipePerSegmentAndLeftRunsLikeRight) {
    LevelRun run;
    ASSERT_TRUE(run.Ok());
    player::PlayerMovement& runner = run.player();
    runner.Swipe(DIRECTIONS::NONE);
    EXPECT_FALSE(runner.coroutine);
    runner.Swipe(DIRECTIONS::LEFT);
    ASSERT_TRUE(runner.coroutine);
    // The speed is set inside the Swipe call itself, before a frame has passed.
    EXPECT_EQ(runner.speed, runner.swipeSpeed);
    // An accepted swipe changes this value, so finding it unchanged after the second call proves
    // that call was dropped.
    const float swipedAt = runner.last2swipes.y;
    run.game().Step(10);
    EXPECT_GT(runner.speed, runner.swipeSpeed);
    EXPECT_LT(runner.speed, 1.7F * runner.swipeSpeed);
    runner.Swipe(DIRECTIONS::RIGHT);
    EXPECT_EQ(runner.last2swipes.y, swipedAt) << "a second swipe during a run is ignored";
    ASSERT_TRUE(run.game().StepUntil([&] { return !runner.coroutine; }, 600));
    EXPECT_TRUE(run.AtTurnPoint(0));
}

TEST(RunnerRun, ASwipeTowardsAPointStraightAlongZIsIgnored) {
    LevelRun run;
    ASSERT_TRUE(run.Ok());
    player::PlayerMovement& runner = run.player();
    // Same x as the runner and 3 further along z, put in place of the first turn point before the
    // swipe reads it.
    engine::Vector3 target = run.Position();
    target.z += 3.0F;
    runner.turnPositions[0] = target;
    runner.Swipe(DIRECTIONS::RIGHT);
    EXPECT_FALSE(runner.coroutine);
    EXPECT_EQ(runner.last2swipes.y, 0.0F);
    run.game().Step(10);
    EXPECT_EQ(runner.speed, 0.0F);
}

}  // namespace
