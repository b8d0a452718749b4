/*
 * Checks the short history of headings that the path builder consults to notice a spiralling road.
 * Moves are fed in through Update, then the linked notes are walked from either end and compared
 * as plain vectors. The last test feeds whole move lists and looks at the heading CheckForDeadlock
 * answers with.
 */
#include <gtest/gtest.h>

#include <vector>

#include "levelgen/Last4Moves.hpp"

namespace levelgen {
namespace {

using enum DIRECTIONS;

Last4Moves After(const std::vector<DIRECTIONS>& moves) {
    Last4Moves history;
    for (const DIRECTIONS move : moves) {
        history.Update(move);
    }
    return history;
}

std::vector<DIRECTIONS> Forward(const Last4Moves& history) {
    std::vector<DIRECTIONS> out;
    for (const Last4Moves::Note* note = history.First(); note != nullptr; note = note->next.get()) {
        out.push_back(note->direction);
    }
    return out;
}

// Each heading is put in front, so a walk from the newest note still yields oldest to newest and
// can be compared directly with Forward. A wrong prev link shows up as a difference between the
// two.
std::vector<DIRECTIONS> Backward(const Last4Moves& history) {
    std::vector<DIRECTIONS> out;
    for (const Last4Moves::Note* note = history.Last(); note != nullptr; note = note->prev) {
        out.insert(out.begin(), note->direction);
    }
    return out;
}

TEST(Last4Moves, KeepsTheNewestFourLinkedBothWays) {
    // Five moves go in, so the first RIGHT must drop out and LEFT becomes the oldest.
    const Last4Moves history = After({RIGHT, LEFT, RIGHT, LEFT, RIGHT});
    EXPECT_EQ(history.Length(), 4);
    EXPECT_EQ(Forward(history), (std::vector<DIRECTIONS>{LEFT, RIGHT, LEFT, RIGHT}));
    EXPECT_EQ(Backward(history), Forward(history));
    EXPECT_EQ(history.First()->prev, nullptr);
    EXPECT_EQ(history.Last()->next, nullptr);
}

TEST(Last4Moves, GrowsOneEntryAtATime) {
    Last4Moves history;
    EXPECT_EQ(history.Length(), 0);
    EXPECT_EQ(history.First(), nullptr);
    history.Update(RIGHT);
    EXPECT_EQ(history.Length(), 1);
    EXPECT_EQ(history.First(), history.Last());
    history.Update(LEFT);
    history.Update(RIGHT_DOWN);
    EXPECT_EQ(history.Length(), 3);
    EXPECT_EQ(Backward(history), (std::vector<DIRECTIONS>{RIGHT, LEFT, RIGHT_DOWN}));
}

TEST(Last4Moves, DeadlockOnlyWhenTheFourHeadingsDiffer) {
    struct Case {
        std::vector<DIRECTIONS> moves;
        DIRECTIONS expected;
    };
    // With four different headings the answer depends on the oldest: RIGHT gives LEFT_DOWN, LEFT
    // gives RIGHT_DOWN. In the last case RIGHT has dropped out and LEFT_DOWN occurs twice, so the
    // answer is NONE.
    const Case cases[] = {
        {{RIGHT, RIGHT_DOWN, LEFT_DOWN, LEFT}, LEFT_DOWN},
        {{RIGHT, LEFT, RIGHT, LEFT}, NONE},
        {{RIGHT, RIGHT_DOWN, LEFT_DOWN}, NONE},
        {{RIGHT, LEFT, LEFT_DOWN, RIGHT_DOWN}, LEFT_DOWN},
        {{LEFT, RIGHT_DOWN, LEFT_DOWN, RIGHT}, RIGHT_DOWN},
        // The answer follows the oldest entry still remembered, not the first ever seen.
        {{LEFT, RIGHT, RIGHT_DOWN, LEFT_DOWN, LEFT}, LEFT_DOWN},
        {{RIGHT_DOWN, RIGHT, LEFT, LEFT_DOWN, RIGHT_DOWN}, LEFT_DOWN},
        {{RIGHT, RIGHT_DOWN, LEFT_DOWN, LEFT, LEFT_DOWN}, NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(After(c.moves).CheckForDeadlock(), c.expected)
            << "after " << c.moves.size() << " moves ending in " << DirectionName(c.moves.back());
    }
}

}  // namespace
}  // namespace levelgen
