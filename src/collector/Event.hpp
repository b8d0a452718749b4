#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace collector {

// One analytics event as the store keeps it: the envelope every event carries, then the fields
// of its type (absent where the type has none).
struct Event {
    std::string id;
    std::string install;
    std::string session;
    std::int64_t sessionNumber = 0;
    std::int64_t seq = 0;
    std::string type;
    std::int64_t clientTime = 0;
    double gameTime = 0.0;
    std::string build;
    std::string platform;
    std::string inputMode;
    std::optional<std::string> name;
    std::optional<std::string> status;
    std::optional<std::int64_t> score;
    std::optional<double> value;
    std::optional<std::string> severity;
    std::optional<std::string> message;
    std::optional<std::string> report;
    std::optional<double> length;
    std::optional<std::int64_t> count;
};

using EventBatch = std::vector<Event>;

}  // namespace collector
