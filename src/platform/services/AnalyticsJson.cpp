#include "platform/services/AnalyticsJson.hpp"

#include <charconv>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// A float stored as a double prints as 12.300000190734863; going through the float's shortest
// text keeps the file readable and still reads back as the same float.
double ShortestDouble(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

}  // namespace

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
            break;
    }
    // Names and messages come from game code; a stray invalid byte must not lose the event.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
