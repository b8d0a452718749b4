/*
 * Turns one recorded event into a single JSON object without a line end, and names the platform
 * the code was built for. The shared fields from the envelope and the stamp go in first; the
 * event's type then decides which of its own fields follow, so unused ones never reach the output.
 */
#include "platform/services/AnalyticsJson.hpp"

#include <nlohmann/json.hpp>

#include "platform/services/ShortestDouble.hpp"

namespace engine {

std::string AnalyticsEventToJson(const AnalyticsEnvelope& envelope, const EventStamp& stamp,
                                 const AnalyticsEvent& event) {
    // This JSON type sorts its keys by name, so the order of the assignments does not show in the
    // text.
    nlohmann::json line;
    line["v"] = 1;
    line["id"] = stamp.id;
    line["install"] = envelope.install;
    line["session"] = envelope.session;
    line["sessionNumber"] = envelope.sessionNumber;
    line["seq"] = stamp.seq;
    line["clientTime"] = stamp.clientTime;
    line["build"] = envelope.build;
    line["platform"] = envelope.platform;
    line["inputMode"] = envelope.inputMode;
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
            // Tests for presence, not for zero: a value of 0 is written, a missing one leaves the
            // key out.
            if (event.value) {
                // Assigned directly, the float 0.1 would widen to a double and print as
                // 0.10000000149011612.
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
        case AnalyticsEventType::SessionStart:
            break;
        case AnalyticsEventType::SessionEnd:
            line["length"] = event.length;
            break;
        case AnalyticsEventType::Dropped:
            line["count"] = event.count;
            break;
    }
    // Names and messages come from game code; a stray invalid byte must not lose the event.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Chosen at compile time; a target that matches none of the tests is reported as "linux".
std::string BuildPlatform() {
#if defined(__EMSCRIPTEN__)
    return "emscripten";
#elif defined(__ANDROID__)
    return "android";
#elif defined(_WIN32)
    return "windows";
#elif defined(__APPLE__)
    return "macos";
#else
    return "linux";
#endif
}

}  // namespace engine
