#pragma once

#include <cstdint>
#include <string>

namespace engine {

// What one event carries besides its own fields: the same for the whole session...
struct AnalyticsEnvelope {
    std::string install;
    std::string session;
    std::int64_t sessionNumber = 1;
    std::string build;
    std::string platform;
    std::string inputMode = "swipe";
};

// ...and its own place in it.
struct EventStamp {
    std::string id;
    std::int64_t seq = 0;
    std::int64_t clientTime = 0;  // ms since the Unix epoch
};

}  // namespace engine
