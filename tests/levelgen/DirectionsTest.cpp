/*
 * Pins down the small conversions the road generator relies on: headings to grid vectors, quarter
 * turns, reversals, and enumeration values to and from names. Inputs that match no heading are
 * tested too and must give a zero vector, NONE or "UNKNOWN". The two vector functions also log an
 * error for such input, so the tests look at the log as well.
 */
#include <gtest/gtest.h>

#include <array>

#include "GeneratorHarness.hpp"
#include "levelgen/Directions.hpp"

namespace levelgen {
namespace {

using testing::Harness;

// RIGHT moves along +y and RIGHT_DOWN along +x, so the names don't follow the usual axes. The
// value 5 is no member and must give the zero vector, as NONE does.
TEST(Directions, GridVectorsOfEveryMemberAndOfValuesThatAreNone) {
    struct Case {
        DIRECTIONS direction;
        Vector2Int vector;
    };
    const std::array<Case, 6> cases{{
        {DIRECTIONS::RIGHT, {0, 1}},
        {DIRECTIONS::LEFT, {-1, 0}},
        {DIRECTIONS::LEFT_DOWN, {0, -1}},
        {DIRECTIONS::RIGHT_DOWN, {1, 0}},
        {DIRECTIONS::NONE, {0, 0}},
        {static_cast<DIRECTIONS>(5), {0, 0}},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelGenerator::GetVector2FromDirection(c.direction), c.vector)
            << static_cast<int>(c.direction);
    }
}

TEST(Directions, QuarterTurnCyclesThroughTheFourHeadings) {
    Harness h;
    Vector2Int v{0, 1};
    const std::array<Vector2Int, 4> expected{{{1, 0}, {0, -1}, {-1, 0}, {0, 1}}};
    for (const Vector2Int next : expected) {
        // The result is fed back in, so four calls walk the full circle from (0, 1) back to (0,
        // 1).
        v = h.generator.ChangeVector2IntDirection(v);
        EXPECT_EQ(v, next);
    }
    // The first matching test wins.
    EXPECT_EQ(h.generator.ChangeVector2IntDirection({1, 1}), (Vector2Int{1, 0}));
    // The mixed vector (1, 1) counts as a match too, so it logs no error.
    EXPECT_TRUE(h.log.Lines().empty());
}

TEST(Directions, ReverseOfEveryUnitVector) {
    Harness h;
    const std::array<std::array<Vector2Int, 2>, 4> cases{{
        {{{0, 1}, {0, -1}}},
        {{{1, 0}, {-1, 0}}},
        {{{0, -1}, {0, 1}}},
        {{{-1, 0}, {1, 0}}},
    }};
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(h.generator.GetReverseDirection(in), out);
    }
    EXPECT_TRUE(h.log.Lines().empty());
}

TEST(Directions, ZeroVectorHasNoTurnNorReverseAndSaysSoOnce) {
    Harness h;
    EXPECT_EQ(h.generator.GetReverseDirection({0, 0}), (Vector2Int{0, 0}));
    ASSERT_EQ(h.log.Lines().size(), 1U);
    EXPECT_EQ(h.log.Lines()[0], (LogLine{LogLevel::Error, "Can't find next direction"}));

    // Clearing the log makes the count below refer to the second call alone. That call passes (2,
    // 3), where neither component is 1 or -1, so no heading matches.
    h.log.Clear();
    EXPECT_EQ(h.generator.ChangeVector2IntDirection({2, 3}), (Vector2Int{0, 0}));
    EXPECT_EQ(h.log.Count("Can't find next direction"), 1);
}

// The default turn exists for LEFT and RIGHT, which swap; the other headings give NONE.
TEST(Directions, DefaultTurnAlternatesRightAndLeftOnly) {
    EXPECT_EQ(LevelGenerator::DefaultTurn(DIRECTIONS::LEFT), DIRECTIONS::RIGHT);
    EXPECT_EQ(LevelGenerator::DefaultTurn(DIRECTIONS::RIGHT), DIRECTIONS::LEFT);
    EXPECT_EQ(LevelGenerator::DefaultTurn(DIRECTIONS::LEFT_DOWN), DIRECTIONS::NONE);
    EXPECT_EQ(LevelGenerator::DefaultTurn(DIRECTIONS::RIGHT_DOWN), DIRECTIONS::NONE);
    EXPECT_EQ(LevelGenerator::DefaultTurn(DIRECTIONS::NONE), DIRECTIONS::NONE);
}

// Opposite headings must keep values of equal size and opposite sign, so renumbering the members
// can break this rule. A value outside the enumeration, such as 7, gives NONE.
TEST(Directions, ReverseIsTheNegatedMember) {
    for (const DIRECTIONS d :
         {DIRECTIONS::RIGHT, DIRECTIONS::LEFT, DIRECTIONS::LEFT_DOWN, DIRECTIONS::RIGHT_DOWN}) {
        EXPECT_EQ(static_cast<int>(ReverseOf(d)), -static_cast<int>(d));
    }
    EXPECT_EQ(ReverseOf(static_cast<DIRECTIONS>(7)), DIRECTIONS::NONE);
}

// Scene data stores both enumerations by member name.
TEST(Directions, MemberNamesRoundTripAndUnknownNamesAreRejected) {
    for (const DIRECTIONS d : {DIRECTIONS::NONE, DIRECTIONS::RIGHT, DIRECTIONS::LEFT,
                               DIRECTIONS::LEFT_DOWN, DIRECTIONS::RIGHT_DOWN}) {
        // The lookup returns an optional, so a name that isn't found fails this comparison as
        // well.
        EXPECT_EQ(DirectionFromName(DirectionName(d)), d);
    }
    EXPECT_EQ(DirectionName(DIRECTIONS::RIGHT_DOWN), "RIGHT_DOWN");
    // Names are matched with their case, so the lower-case form is rejected.
    EXPECT_FALSE(DirectionFromName("right").has_value());
    EXPECT_EQ(DirectionName(static_cast<DIRECTIONS>(9)), "UNKNOWN");

    // The loop casts each number from 0 up to the count, so the kinds must stay contiguous from 0
    // and each needs a name that maps back to it.
    for (int value = 0; value < kObstacleKindCount; ++value) {
        const auto type = static_cast<OBSTACLE_TYPES>(value);
        EXPECT_EQ(ObstacleTypeFromName(ObstacleTypeName(type)), type);
    }
    // Scene data holds this spelling, so changing the name would stop existing data from loading.
    EXPECT_EQ(ObstacleTypeName(OBSTACLE_TYPES::KNIFES), "KNIFES");
    EXPECT_FALSE(ObstacleTypeFromName("KNIVES").has_value());
    EXPECT_EQ(ObstacleTypeName(static_cast<OBSTACLE_TYPES>(-1)), "UNKNOWN");
}

}  // namespace
}  // namespace levelgen
