#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace engine {

// Tells from the intervals between presented frames whether the swap waits for the display.
// Drivers may accept the vsync request and still present at once (virtual displays, some
// compositors), so the answer comes from what the frames do, not from what the driver said.
class VsyncProbe {
public:
    static constexpr std::size_t kWindow = 30;

    explicit VsyncProbe(double refreshInterval) : refreshInterval_(refreshInterval) {}

    // One interval between two frames presented one after the other, with no wait between
    // them but the swap's own.
    void Add(double seconds);
    // None until a window of intervals is in. Then whether their median reaches most of the
    // refresh interval: a swap that waits keeps frames on the display's beat. Later windows
    // only ever turn the answer to no (a display that stopped waiting, or frames that were slow
    // at first).
    std::optional<bool> SwapWaits() const { return swapWaits_; }

private:
    double refreshInterval_;
    std::vector<double> window_;
    std::optional<bool> swapWaits_;
};

}  // namespace engine
