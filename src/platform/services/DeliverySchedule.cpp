#include "platform/services/DeliverySchedule.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

bool DeliverySchedule::Due(double now, std::size_t pending) const {
    if (pending == 0 || now < retryAt_) {
        return false;
    }
    return flushing_ || pending >= policy_.batchSize || now >= lastSend_ + policy_.interval;
}

std::optional<double> DeliverySchedule::NextDue(std::size_t pending) const {
    if (pending == 0) {
        return std::nullopt;
    }
    if (flushing_ || pending >= policy_.batchSize) {
        return retryAt_;
    }
    return std::max(retryAt_, lastSend_ + policy_.interval);
}

void DeliverySchedule::Sent(double now) {
    failures_ = 0;
    retryAt_ = 0.0;
    lastSend_ = now;
}

void DeliverySchedule::Failed(double now, double jitter, std::optional<double> retryAfter) {
    ++failures_;
    const double doubled = policy_.firstRetry * std::exp2(std::min(failures_ - 1, 30));
    const double longest = std::min(doubled, policy_.longestRetry);
    double wait = longest * (0.5 + 0.5 * std::clamp(jitter, 0.0, 1.0));
    if (retryAfter) {
        wait = std::max(wait, std::min(*retryAfter, policy_.longestRetry));
    }
    retryAt_ = now + wait;
    lastSend_ = now;
}

}  // namespace engine
