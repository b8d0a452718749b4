#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "SpikeFinder.hpp"

namespace {

// A gently rising curve with one level planted at four times its neighbours.
TEST(SpikeFinder, FindsThePlantedSpikeAndNothingElse) {
    std::vector<double> deaths;
    for (int level = 1; level <= 60; ++level) {
        deaths.push_back(0.5 + level * 0.05);
    }
    deaths[37] *= 4.0;
    const std::vector<difficulty::Spike> spikes = difficulty::FindSpikes(deaths);
    ASSERT_EQ(spikes.size(), 1U);
    EXPECT_EQ(spikes[0].index, 37U);
    EXPECT_NEAR(spikes[0].neighbourMedian, 0.5 + 38 * 0.05, 0.051);
}

// At the ends of the curve the ten neighbours come from one side; a level nobody passes is a
// spike among passable ones.
TEST(SpikeFinder, LooksOneSidedAtTheEndsAndFlagsAnImpassableLevel) {
    std::vector<double> deaths(30, 1.0);
    deaths[0] = 3.0;
    deaths[29] = std::numeric_limits<double>::infinity();
    const std::vector<difficulty::Spike> spikes = difficulty::FindSpikes(deaths);
    ASSERT_EQ(spikes.size(), 2U);
    EXPECT_EQ(spikes[0].index, 0U);
    EXPECT_EQ(spikes[1].index, 29U);
}

// Twice a tiny number is still tiny: a designer is not sent after a hundredth of a death.
TEST(SpikeFinder, IgnoresRatiosOfNearlyNothing) {
    std::vector<double> deaths(20, 0.01);
    deaths[10] = 0.2;
    EXPECT_TRUE(difficulty::FindSpikes(deaths).empty());
}

}  // namespace
