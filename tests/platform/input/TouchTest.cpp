/*
 * Follows fingers through their touch phases, one frame at a time. Tests put, move, lift or cancel
 * fingers on a TestGame, call Step, and read the list that Input reports for that frame. Phases
 * reduces the list to its phases, keeping its order, so a single comparison checks both how many
 * touches there are and what state each is in.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestGame.hpp"

namespace {

using engine::TouchPhase;
using testing_support::TestGame;

std::vector<TouchPhase> Phases(const engine::Input& input) {
    std::vector<TouchPhase> phases;
    for (const engine::Touch& touch : input.Touches()) {
        phases.push_back(touch.phase);
    }
    return phases;
}

class Touches : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.Start()); }
    TestGame game;
};

TEST_F(Touches, AFingerGoesThroughItsPhasesFrameByFrame) {
    game.PutTouch(3, 100, 200);
    game.Step();
    EXPECT_EQ(Phases(game.input()), (std::vector<TouchPhase>{TouchPhase::Began}));
    // No new input arrives before this frame, so the finger still counts as down and turns
    // Stationary.
    game.Step();
    EXPECT_EQ(Phases(game.input()), (std::vector<TouchPhase>{TouchPhase::Stationary}));
    // Putting a finger that is already down moves it; it does not start a second touch.
    game.PutTouch(3, 120, 200);
    game.Step();
    EXPECT_EQ(Phases(game.input()), (std::vector<TouchPhase>{TouchPhase::Moved}));
    EXPECT_EQ(game.input().Touches()[0].position, engine::Vector2(120, 200));
    game.LiftTouch(3);
    game.Step();
    EXPECT_EQ(Phases(game.input()), (std::vector<TouchPhase>{TouchPhase::Ended}));
    game.Step();
    EXPECT_TRUE(game.input().Touches().empty());
}

TEST_F(Touches, ATapBetweenTwoFramesStillBeginsAndEnds) {
    game.PutTouch(1, 10, 10);
    game.LiftTouch(1);
    game.Step();
    EXPECT_EQ(Phases(game.input()), (std::vector<TouchPhase>{TouchPhase::Began}));
    // The lift was queued before the first frame, yet Ended waits for this one, so a quick tap
    // still shows both phases.
    game.Step();
    EXPECT_EQ(Phases(game.input()), (std::vector<TouchPhase>{TouchPhase::Ended}));
}

TEST_F(Touches, FingersAreListedInTheOrderTheyWentDownAndCancelIsItsOwnEnd) {
    game.PutTouch(5, 10, 10);
    game.Step();
    game.PutTouch(2, 50, 50);
    // Passing true makes this a cancel, where LiftTouch would give Ended.
    game.input().EndTouch(5, true);
    game.Step();
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(game.input().Touches().size(), 2u);
    EXPECT_EQ(game.input().Touches()[0].fingerId, 5);
    EXPECT_EQ(Phases(game.input()),
              (std::vector<TouchPhase>{TouchPhase::Canceled, TouchPhase::Began}));
    // The same finger id may come back as a new touch once the old one is over.
    game.PutTouch(5, 30, 30);
    // The canceled entry has gone by this frame, so finger 2 moves to the front and the returning
    // 5 joins behind it as Began.
    game.Step();
    EXPECT_EQ(Phases(game.input()),
              (std::vector<TouchPhase>{TouchPhase::Stationary, TouchPhase::Began}));
}

}  // namespace
