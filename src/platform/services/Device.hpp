#pragma once

#include <functional>

#include "platform/services/Log.hpp"

namespace engine {

// Network reachability and vibration. Reachability is a switch the runtime sets (--offline turns
// it off); vibration goes to a pluggable output, a log line until the windowed runtime supplies
// haptics.
class Device {
public:
    using VibrationOutput = std::function<void(int milliseconds)>;

    explicit Device(Log& log) : log_(log) {}

    bool IsNetworkReachable() const { return networkReachable_; }
    void SetNetworkReachable(bool reachable) { networkReachable_ = reachable; }

    // A duration that is not positive is logged as a warning and ignored.
    void Vibrate(int milliseconds);

    // An empty output restores the log line "vibrate N ms".
    void SetVibrationOutput(VibrationOutput output) { vibrationOutput_ = std::move(output); }

private:
    Log& log_;
    VibrationOutput vibrationOutput_;
    bool networkReachable_ = true;
};

}  // namespace engine
