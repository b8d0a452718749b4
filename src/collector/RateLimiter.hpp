#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace collector {

// Events per second allowed to one install and to one client address; each may send a
// minute's worth at once (a game back online sends its queue in a burst).
struct RateLimits {
    double perInstall = 20.0;
    double perAddress = 2000.0;
};

// Token buckets per install and per address, kept in memory only: addresses never reach the
// store or the log.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(RateLimits limits) : limits_(limits) {}

    // Takes the batch's events from every bucket it needs, or from none: the answer is then
    // the whole seconds after which the batch would pass.
    std::optional<std::int64_t> Admit(const std::string& address,
                                      const std::vector<std::pair<std::string, int>>& perInstall,
                                      Clock::time_point now);

private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    using Buckets = std::unordered_map<std::string, Bucket>;

    Bucket& Refill(Buckets& buckets, const std::string& key, double rate, Clock::time_point now);
    void Forget(Buckets& buckets, Clock::time_point& swept, double rate, Clock::time_point now);

    RateLimits limits_;
    std::mutex mutex_;
    Buckets installs_;
    Buckets addresses_;
    Clock::time_point installsSwept_{};
    Clock::time_point addressesSwept_{};
};

}  // namespace collector
