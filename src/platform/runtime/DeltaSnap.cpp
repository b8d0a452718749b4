#include "platform/runtime/DeltaSnap.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// More than this is not jitter but a stall; it is not carried on to later frames.
constexpr double kMostCarried = 2.0;
}  // namespace

DeltaSnap::DeltaSnap(int refreshHz) : interval_(1.0 / std::max(refreshHz, 1)) {}

float DeltaSnap::Next(double seconds) {
    const double due = seconds + carried_;
    const double intervals = std::max(1.0, std::round(due / interval_));
    const double snapped = intervals * interval_;
    carried_ = std::clamp(due - snapped, -kMostCarried * interval_, kMostCarried * interval_);
    return static_cast<float>(snapped);
}

}  // namespace engine
