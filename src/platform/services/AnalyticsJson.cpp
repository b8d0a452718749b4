#include "platform/services/AnalyticsJson.hpp"

#include <nlohmann/json.hpp>

#include "platform/services/ShortestDouble.hpp"

namespace engine {

std::string AnalyticsEventToJson(const AnalyticsEvent& event) {
    nlohmann::json line;
    line["type"] = ToString(event.type);
    line["time"] = event.time;
    switch (event.type) {
        case AnalyticsEventType::Progression:
            line["status"] = ToString(event.status);
            line["name"] = event.name;
            line["score"] = event.score;
            break;
        case AnalyticsEventType::Design:
            line["name"] = event.name;
            if (event.value) {
                line["value"] = ShortestDouble(*event.value);
            }
            break;
        case AnalyticsEventType::Error:
            line["severity"] = ToString(event.severity);
            line["message"] = event.message;
            if (!event.report.empty()) {
                line["report"] = event.report;
            }
            break;
    }
    // Names and messages come from game code; a stray invalid byte must not lose the event.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
