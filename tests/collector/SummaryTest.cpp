/*
 * Posts a small set of events and compares the JSON summary with figures counted by hand, then
 * checks that the summary is refused without the right credentials. Posting takes the build key
 * and reading takes the admin token as a bearer, both read from the running collector.
 */
#include <gtest/gtest.h>

#include "CollectorProcess.hpp"
#include "TestEvents.hpp"

namespace collector::testing {
namespace {

using nlohmann::json;

// ValidEvent already marks a progression event as complete, so replacing the level name is enough.
json Completed(const std::string& install, const char* level) {
    json event = ValidEvent("progression", install);
    event["name"] = level;
    return event;
}

TEST(Summary, CountsTypesPlayersSessionsAndTheLevelFunnel) {
    CollectorProcess collector;
    const std::string a(32, 'a');
    const std::string b(32, 'b');
    const std::string c(32, 'c');
    // Install a completes 0001 once and 0002 twice, b completes 0001, and c completes nothing. The
    // funnel expects 3, 2 and 1 installs: completing a level counts an install at the next one,
    // and the repeated 0002 adds nothing. c counts as a player without a session_start.
    std::vector<json> events = {
        ValidEvent("session_start", a),
        Completed(a, "0001"),
        Completed(a, "0002"),
        Completed(a, "0002"),
        ValidEvent("session_start", b, std::string(32, '1')),
        ValidEvent("session_start", b, std::string(32, '2')),
        Completed(b, "0001"),
        ValidEvent("design", c),
        ValidEvent("session_end", c),
    };
    Headers headers = {{"Content-Type", "application/json"}, {"X-Build-Key", collector.BuildKey()}};
    ASSERT_EQ(Post(collector.Port(), headers, ArrayBody(events)).status, 200);

    HttpResponse summary = Get(collector.Port(), "/v1/summary",
                               {{"Authorization", "Bearer " + collector.AdminToken()}});
    ASSERT_EQ(summary.status, 200) << summary.body;
    EXPECT_EQ(json::parse(summary.body), json::parse(R"({
        "events": {"progression": 4, "design": 1, "error": 0, "session_start": 3,
                   "session_end": 1, "dropped": 0},
        "players": 3,
        "sessions": 3,
        "funnel": [{"level": 1, "installs": 3}, {"level": 2, "installs": 2},
                   {"level": 3, "installs": 1}]
    })"));
}

TEST(Summary, IsOnlyForTheAdminToken) {
    CollectorProcess collector;
    std::string token = collector.AdminToken();
    // No header, the wrong secret, no scheme, one character too many, and the wrong scheme.
    for (const Headers& headers :
         {Headers{}, Headers{{"Authorization", "Bearer " + collector.BuildKey()}},
          Headers{{"Authorization", token}}, Headers{{"Authorization", "Bearer " + token + "x"}},
          Headers{{"Authorization", "Basic " + token}}}) {
        HttpResponse refused = Get(collector.Port(), "/v1/summary", headers);
        EXPECT_EQ(refused.status, 401) << (headers.empty() ? "none" : headers[0].second);
        EXPECT_EQ(refused.body.find("players"), std::string::npos);
    }
}

}  // namespace
}  // namespace collector::testing
