#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AnalyticsQueue.hpp"
#include "platform/services/DeliverySchedule.hpp"

namespace engine {

struct DeliveryConfig {
    std::string url;  // the collector's events address, http:// or https://
    std::string buildKey;
    std::optional<std::filesystem::path> cursorFile;
    DeliveryPolicy policy;
    double quitSeconds = 1.0;  // the most the quit waits for the last batches
};

// The queue's way out to the collector, off the game's thread: the frame loop only adds events
// and wakes it. On the desktop a thread of its own posts with libcurl; in the browser the page's
// fetch posts and a beacon carries the last batch of a hidden page.
class AnalyticsDelivery {
public:
    virtual ~AnalyticsDelivery() = default;
    // New events are queued.
    virtual void Wake() = 0;
    // The game is paused: send what is queued now.
    virtual void Flush() = 0;
    // The game quits: send what is queued, waiting at most the config's quit seconds, and stop.
    virtual void Finish() = 0;
    // Log lines from the delivery's thread, for the game's log.
    virtual std::vector<std::string> TakeNotes() = 0;
};

// Where the platform itself names the collector, over the scene: on the web the page's settings,
// `window.panDashAnalytics = {url: "...", key: "..."}`; nothing on the desktop.
void CollectorOfPlatform(std::string& url, std::string& buildKey);

// The delivery this platform has; none, with the reason in `why`, when it cannot start.
std::unique_ptr<AnalyticsDelivery> StartDelivery(AnalyticsQueue& queue, DeliveryConfig config,
                                                 std::string& why);

}  // namespace engine
