#include "platform/runtime/WakeMargin.hpp"

#include <algorithm>

namespace engine {

WakeMargin::WakeMargin(double floorSeconds, double ceilingSeconds)
    : floor_(floorSeconds), ceiling_(std::max(floorSeconds, ceilingSeconds)), margin_(floor_) {}

void WakeMargin::AddWakeUp(double lateSeconds) {
    const double needed = std::min(floor_ + std::max(lateSeconds, 0.0), ceiling_);
    // Late wake-ups come in bursts when the machine is busy: rise at once, come down slowly.
    margin_ = needed >= margin_ ? needed : margin_ - (margin_ - needed) * kEase;
}

}  // namespace engine
