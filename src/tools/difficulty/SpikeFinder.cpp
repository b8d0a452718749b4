#include "SpikeFinder.hpp"

#include <algorithm>

namespace difficulty {

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The `count` levels nearest to `index`, half on each side where there are enough, the rest
// from the other side at the ends of the curve.
std::vector<double> Neighbours(const std::vector<double>& values, std::size_t index, int count) {
    const auto size = static_cast<long>(values.size());
    const long want = std::min<long>(count, size - 1);
    long from = static_cast<long>(index) - want / 2;
    from = std::clamp(from, 0L, size - 1 - want);
    std::vector<double> around;
    for (long i = from; static_cast<long>(around.size()) < want; ++i) {
        if (i != static_cast<long>(index)) {
            around.push_back(values[static_cast<std::size_t>(i)]);
        }
    }
    return around;
}

}  // namespace

std::vector<Spike> FindSpikes(const std::vector<double>& values, const SpikeRule& rule) {
    std::vector<Spike> spikes;
    if (values.size() < 2) {
        return spikes;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double median = Median(Neighbours(values, i, rule.neighbours));
        if (values[i] > rule.ratio * median && values[i] - median >= rule.minExcess) {
            spikes.push_back({i, values[i], median});
        }
    }
    return spikes;
}

}  // namespace difficulty
