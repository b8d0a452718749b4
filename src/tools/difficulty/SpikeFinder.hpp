#pragma once

#include <cstddef>
#include <vector>

namespace difficulty {

// A level is a spike when it is much harder than the levels around it: more than `ratio` times
// the median of its `neighbours` nearest levels, and at least `minExcess` deaths above it (so a
// level of 0.02 deaths among levels of 0.005 is no alarm).
struct SpikeRule {
    int neighbours = 10;
    double ratio = 2.0;
    double minExcess = 0.5;
};

struct Spike {
    std::size_t index = 0;  // into the values
    double value = 0.0;
    double neighbourMedian = 0.0;
};

// `values` are the expected deaths of consecutive levels.
std::vector<Spike> FindSpikes(const std::vector<double>& values, const SpikeRule& rule = {});

}  // namespace difficulty
