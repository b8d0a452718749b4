#include "platform/runtime/HapticVibration.hpp"

#include <emscripten.h>

namespace engine {
namespace {

// Phones without a vibration motor, and browsers without the call, ignore it.
EM_JS(void, BrowserVibrate, (int milliseconds), {
    if (navigator.vibrate) {
        navigator.vibrate(milliseconds);
    }
});

}  // namespace

// In the browser the vibration is the page's navigator.vibrate.
HapticVibration::HapticVibration(Device& device, Log&) : device_(device) {
    device_.SetVibrationOutput([](int milliseconds) { BrowserVibrate(milliseconds); });
}

HapticVibration::~HapticVibration() {
    device_.SetVibrationOutput({});
}

}  // namespace engine
