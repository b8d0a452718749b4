#pragma once

#include "platform/services/Device.hpp"

namespace engine {

// Points the device's vibration at the first haptic device that can rumble; without one the
// device keeps its log line. The haptic device is closed again when this goes.
class HapticVibration {
public:
    HapticVibration(Device& device, Log& log);
    ~HapticVibration();
    HapticVibration(const HapticVibration&) = delete;
    HapticVibration& operator=(const HapticVibration&) = delete;

    bool Present() const { return haptic_ != nullptr; }

private:
    Device& device_;
    void* haptic_ = nullptr;
};

}  // namespace engine
