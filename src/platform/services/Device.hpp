#pragma once

#include <functional>

#include "platform/services/Log.hpp"

namespace engine {

// Network reachability, the player's wish for less motion on screen, and vibration.
// Reachability and reduced motion are switches the runtime sets (--offline, --reduced-motion);
// vibration goes to a pluggable output, a log line until the windowed runtime supplies haptics.
class Device {
public:
    using VibrationOutput = std::function<void(int milliseconds)>;

    explicit Device(Log& log) : log_(log) {}

    bool IsNetworkReachable() const { return networkReachable_; }
    void SetNetworkReachable(bool reachable) { networkReachable_ = reachable; }
    bool ReducedMotion() const { return reducedMotion_; }
    void SetReducedMotion(bool reduced) { reducedMotion_ = reduced; }

    // A duration that is not positive is logged as a warning and ignored.
    void Vibrate(int milliseconds);

    // An empty output restores the log line "vibrate N ms".
    void SetVibrationOutput(VibrationOutput output) { vibrationOutput_ = std::move(output); }

private:
    Log& log_;
    VibrationOutput vibrationOutput_;
    bool networkReachable_ = true;
    bool reducedMotion_ = false;
};

}  // namespace engine
