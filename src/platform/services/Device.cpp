/*
 * Sends each vibration request to the supplied output when there is one and to the log otherwise,
 * after dropping durations of zero or less.
 */
#include "platform/services/Device.hpp"

#include <string>

namespace engine {

void Device::Vibrate(int milliseconds) {
    if (milliseconds <= 0) {
        log_.Warning("vibrate: " + std::to_string(milliseconds) +
                     " ms is not a positive duration; ignored");
        return;
    }
    if (vibrationOutput_) {
        vibrationOutput_(milliseconds);
        return;
    }
    log_.Info("vibrate " + std::to_string(milliseconds) + " ms");
}

}  // namespace engine
