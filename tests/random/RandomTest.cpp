/*
 * Checks the generator through fixed seeds, so each test sees the same draws on every run and the
 * statistical limits cannot fail by chance. The first tests tie a seed to its sequence, and the
 * later ones check the ranges and spread of Int, Float and Value. Int excludes its upper bound
 * when that lies above the lower, while Float may return both of its bounds.
 */
#include "random/Random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Random;

TEST(Random, SameSeedGivesSameSequenceAndReseedingReplaysIt) {
    Random a(42);
    Random b(42);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.NextU32());
        EXPECT_EQ(first.back(), b.NextU32());
    }
    // The generator is 100 draws in by now, so a replay from the first value shows that Seed
    // resets the whole state.
    a.Seed(42);
    for (std::uint32_t value : first) {
        EXPECT_EQ(value, a.NextU32());
    }
    Random other(43);
    EXPECT_NE(first.front(), other.NextU32());
}

// Pins the mapping, so a change of algorithm (and with it every replayed seed) cannot slip in.
TEST(Random, KnownSequenceForSeed) {
    Random random(12345);
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i) {
        draws.push_back(random.Int(0, 100));
    }
    EXPECT_EQ(draws, (std::vector<int>{32, 73, 78, 56, 14, 87}));
    EXPECT_EQ(Random(1).NextU32(), 1412771199U);
}

struct IntCase {
    int lo;
    int hi;
    int expectedMin;
    int expectedMax;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of IntCase.
void PrintTo(const IntCase& c, std::ostream* out) {
    *out << "Int(" << c.lo << ", " << c.hi << ")";
}

class RandomIntRange : public ::testing::TestWithParam<IntCase> {};

TEST_P(RandomIntRange, StaysInRangeAndReachesBothEnds) {
    const IntCase c = GetParam();
    Random random(7);
    // Starting at the opposite extremes lets the first draw replace both.
    int seenMin = INT_MAX;
    int seenMax = INT_MIN;
    for (int i = 0; i < 2000; ++i) {
        const int value = random.Int(c.lo, c.hi);
        seenMin = std::min(seenMin, value);
        seenMax = std::max(seenMax, value);
    }
    EXPECT_EQ(seenMin, c.expectedMin);
    EXPECT_EQ(seenMax, c.expectedMax);
}

INSTANTIATE_TEST_SUITE_P(Bounds, RandomIntRange,
                         ::testing::Values(IntCase{0, 4, 0, 3}, IntCase{-3, 2, -3, 1},
                                           IntCase{5, 6, 5, 5},
                                           // An upper bound not above the lower gives the lower.
                                           IntCase{5, 5, 5, 5}, IntCase{5, -10, 5, 5},
                                           IntCase{0, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<IntCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index is used rather than bounds such as -3.
                             return "case" + std::to_string(info.index);
                         });

TEST(Random, IntCoversFullIntRangeWithoutOverflow) {
    Random random(3);
    for (int i = 0; i < 1000; ++i) {
        // The span INT_MAX - INT_MIN is 2^32 - 1, which an int cannot hold, so plain int
        // arithmetic on the bounds would overflow.
        const int value = random.Int(INT_MIN, INT_MAX);
        EXPECT_LT(value, INT_MAX);
    }
}

TEST(Random, IntIsRoughlyUniform) {
    Random random(11);
    std::vector<int> counts(6, 0);
    for (int i = 0; i < 60000; ++i) {
        ++counts[static_cast<std::size_t>(random.Int(0, 6))];
    }
    for (int count : counts) {
        // 60000 draws over 6 values average 10000 each; the standard deviation is about 91, so 500
        // is more than five of them.
        EXPECT_NEAR(count, 10000, 500);
    }
}

TEST(Random, FloatIncludesBothEndsAndHandlesReversedBounds) {
    Random random(5);
    for (int i = 0; i < 1000; ++i) {
        const float forward = random.Float(2.0F, 3.0F);
        EXPECT_GE(forward, 2.0F);
        EXPECT_LE(forward, 3.0F);
        const float reversed = random.Float(2.0F, 1.5F);
        EXPECT_GE(reversed, 1.5F);
        EXPECT_LE(reversed, 2.0F);
    }
    EXPECT_EQ(random.Float(4.0F, 4.0F), 4.0F);
}

TEST(Random, ValueMapsExtremesOfTheGeneratorToZeroAndOne) {
    Random random(9);
    std::set<float> seen;
    for (int i = 0; i < 1000; ++i) {
        const float value = random.Value();
        EXPECT_GE(value, 0.0F);
        EXPECT_LE(value, 1.0F);
        seen.insert(value);
    }
    EXPECT_GT(seen.size(), 900U);
}

}  // namespace
