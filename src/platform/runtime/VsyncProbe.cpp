/*
 * Judges each full window of intervals by its median, so a few odd frames do not sway the answer.
 * At 60 Hz the median must reach 12.5 ms, and once the answer is no, further intervals are
 * ignored.
 */
#include "platform/runtime/VsyncProbe.hpp"

#include <algorithm>

namespace engine {

void VsyncProbe::Add(double seconds) {
    if (swapWaits_ == false) {
        return;
    }
    window_.push_back(seconds);
    if (window_.size() < kWindow) {
        return;
    }
    const auto middle = window_.begin() + static_cast<std::ptrdiff_t>(kWindow / 2);
    std::nth_element(window_.begin(), middle, window_.end());
    swapWaits_ = *middle >= 0.75 * refreshInterval_;
    window_.clear();
}

}  // namespace engine
