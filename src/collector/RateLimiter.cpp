/*
 * Decides whether a batch of events may pass, by token buckets that refill with time. Admit first
 * drops buckets that no longer matter, then refills and checks the bucket of each install and of
 * the address, and takes tokens only once all of them have enough. Both maps and their sweep times
 * are shared between callers under one mutex, which Admit holds throughout; Refill and Forget rely
 * on that.
 */
#include "collector/RateLimiter.hpp"

#include <algorithm>
#include <cmath>

namespace collector {
namespace {

constexpr double kBurstSeconds = 60.0;
// Past this many buckets the full ones are dropped: a full bucket is the same as none.
constexpr std::size_t kBucketsKept = 100000;
// A sweep looks at every bucket, so it runs at most this often.
constexpr auto kSweepEvery = std::chrono::seconds(1);

double Capacity(double rate) {
    return rate * kBurstSeconds;
}

}  // namespace

RateLimiter::Bucket& RateLimiter::Refill(Buckets& buckets, const std::string& key, double rate,
                                         Clock::time_point now) {
    // A key seen for the first time starts with a full bucket, so it may send its burst at once.
    auto [found, added] = buckets.try_emplace(key, Bucket{Capacity(rate), now});
    Bucket& bucket = found->second;
    if (!added) {
        double seconds = std::chrono::duration<double>(now - bucket.updated).count();
        bucket.tokens = std::min(Capacity(rate), bucket.tokens + seconds * rate);
        bucket.updated = now;
    }
    return bucket;
}

void RateLimiter::Forget(Buckets& buckets, Clock::time_point& swept, double rate,
                         Clock::time_point now) {
    if (buckets.size() < kBucketsKept || now - swept < kSweepEvery) {
        return;
    }
    swept = now;
    // Works out the refill without storing it. A bucket still short of full stays, whatever the
    // size of the map, because dropping it would hand its owner a full one.
    std::erase_if(buckets, [&](const auto& entry) {
        double seconds = std::chrono::duration<double>(now - entry.second.updated).count();
        return entry.second.tokens + seconds * rate >= Capacity(rate);
    });
}

std::optional<std::int64_t> RateLimiter::Admit(
    const std::string& address, const std::vector<std::pair<std::string, int>>& perInstall,
    Clock::time_point now) {
    std::lock_guard lock(mutex_);
    Forget(installs_, installsSwept_, limits_.perInstall, now);
    Forget(addresses_, addressesSwept_, limits_.perAddress, now);

    // A batch larger than a full bucket still passes a full bucket, and leaves it in debt.
    double waitSeconds = 0.0;
    auto need = [&](Bucket& bucket, double count, double rate) {
        // At 20 events a second a bucket holds 1200. A batch of 1500 therefore needs only 1200,
        // leaves -300, and the next 15 s of refill just clear the debt.
        double wanted = std::min(count, Capacity(rate));
        if (bucket.tokens < wanted) {
            waitSeconds = std::max(waitSeconds, (wanted - bucket.tokens) / rate);
        }
    };
    int total = 0;
    std::vector<Bucket*> installBuckets;
    for (const auto& [install, count] : perInstall) {
        Bucket& bucket = Refill(installs_, install, limits_.perInstall, now);
        need(bucket, count, limits_.perInstall);
        // Pointers to the elements of an unordered_map stay valid when later insertions rehash it.
        installBuckets.push_back(&bucket);
        total += count;
    }
    Bucket& addressBucket = Refill(addresses_, address, limits_.perAddress, now);
    need(addressBucket, total, limits_.perAddress);
    if (waitSeconds > 0.0) {
        // Nothing has been taken yet. The longest wait counts, rounded up: 0.2 s becomes 1, so a
        // refusal never answers 0.
        return static_cast<std::int64_t>(std::ceil(waitSeconds));
    }
    for (std::size_t index = 0; index < perInstall.size(); ++index) {
        installBuckets[index]->tokens -= perInstall[index].second;
    }
    addressBucket.tokens -= total;
    return std::nullopt;
}

}  // namespace collector
