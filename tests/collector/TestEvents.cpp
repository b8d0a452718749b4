/*
 * Builds events as JSON and packs them into request bodies, as one array or one object per line.
 * ValidEvent fills the common fields and adds those of the type; DesignEvents calls it repeatedly.
 * A counter shared by the whole process sets new events apart, so a test gets a duplicate by
 * sending the same object again.
 */
#include "TestEvents.hpp"

#include <atomic>
#include <cstdio>

namespace collector::testing {

nlohmann::json ValidEvent(const std::string& type, const std::string& install,
                          const std::string& session) {
    // Senders on several threads make events at once.
    static std::atomic<int> made = 0;
    // Kept in a local so that id, seq and clientTime agree even if another thread increments the
    // counter meanwhile.
    int number = ++made;
    // Two zero-padded fields of 16 hex digits and the terminator make 33.
    char id[33];
    std::snprintf(id, sizeof id, "%016x%016x", 0xc0ffee, number);
    nlohmann::json event = {{"v", 1},
                            {"id", id},
                            {"install", install},
                            {"session", session},
                            {"sessionNumber", 2},
                            {"seq", number},
                            {"clientTime", 1767225600000LL + number},
                            {"time", 12.5},
                            {"build", "0.1"},
                            {"platform", "linux"},
                            {"inputMode", "swipe"},
                            {"type", type}};
    // A type without a branch, such as session_start, keeps just the common fields.
    if (type == "progression") {
        event.update({{"status", "complete"}, {"name", "0001"}, {"score", 2}});
    } else if (type == "design") {
        event.update({{"name", "timeOn0001"}, {"value", 31.5}});
    } else if (type == "error") {
        event.update(
            {{"severity", "info"}, {"message", "Rewarded not shown with internet access"}});
    } else if (type == "session_end") {
        event["length"] = 120.25;
    } else if (type == "dropped") {
        event["count"] = 7;
    }
    return event;
}

std::string ArrayBody(const std::vector<nlohmann::json>& events) {
    return nlohmann::json(events).dump();
}

std::string LinesBody(const std::vector<nlohmann::json>& events) {
    std::string body;
    for (const nlohmann::json& event : events) {
        // dump without an indent writes no line breaks and escapes those inside strings, so an
        // event stays on one line.
        body += event.dump() + "\n";
    }
    return body;
}

std::vector<nlohmann::json> DesignEvents(int count, const std::string& install) {
    std::vector<nlohmann::json> events;
    for (int index = 0; index < count; ++index) {
        events.push_back(ValidEvent("design", install));
    }
    return events;
}

}  // namespace collector::testing
