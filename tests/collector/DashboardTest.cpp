/*
 * Checks the collector's dashboard answers against figures counted by hand from a small fixture of
 * events. SessionEvents stamps and collects the events, Fixture puts the sessions together, and
 * the Dashboard suite posts them once to a collector that its tests then share. Those tests only
 * read, so the store stays at 24 events and their order does not matter. Further tests cover
 * filters that cannot be read, access without the admin token, the static page, and a difficulty
 * curve loaded from a file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "CollectorProcess.hpp"
#include "TestEvents.hpp"

namespace collector::testing {
namespace {

using nlohmann::json;

// 2026-01-01 00:00 UTC, the fixture's first day.
constexpr long long kFirstDayMs = 1767225600000LL;
constexpr long long kDayMs = 86400000LL;

struct Player {
    std::string install;
    std::string build;
    std::string mode;
};

// Events of one session of `player` on the fixture's day `day`, in the order they were sent.
class SessionEvents {
public:
    // The session id is the first 30 characters of the install plus a two-digit number, so it
    // keeps 32 characters: day 0 ends in "10" and day 7 in "17". Two sessions of one install on
    // the same day would share an id.
    SessionEvents(std::vector<json>& out, const Player& player, int day, int number)
        : out_(out), player_(player), day_(day), number_(number) {
        session_ = player.install.substr(0, 30) + std::to_string(10 + day);
    }

    SessionEvents& Add(json event) {
        event["install"] = player_.install;
        event["session"] = session_;
        event["sessionNumber"] = number_;
        event["build"] = player_.build;
        event["inputMode"] = player_.mode;
        // Events start an hour into the day and lie one second apart. The second event of day 1
        // gets 1767225600000 + 86400000 + 3600000 + 2000 = 1767315602000, which is the firstSeen
        // expected for the crash below.
        event["clientTime"] = kFirstDayMs + day_ * kDayMs + 3600000LL + (++sent_) * 1000;
        out_.push_back(std::move(event));
        return *this;
    }
    SessionEvents& Start() { return Add(ValidEvent("session_start")); }
    SessionEvents& End(double length) {
        json event = ValidEvent("session_end");
        event["length"] = length;
        return Add(event);
    }
    // The deaths travel in the event's score; the expected mean deaths per level are worked out
    // from these numbers.
    SessionEvents& Complete(const char* level, int deaths) {
        json event = ValidEvent("progression");
        event["name"] = level;
        event["score"] = deaths;
        return Add(event);
    }
    SessionEvents& Design(const char* name) {
        json event = ValidEvent("design");
        event["name"] = name;
        event.erase("value");
        return Add(event);
    }
    SessionEvents& Error(const char* severity, const char* message, const char* report) {
        json event = ValidEvent("error");
        event["severity"] = severity;
        event["message"] = message;
        // An error without a report still adds to the count of its group, but not to the group's
        // reports.
        if (report != nullptr) {
            event["report"] = report;
        }
        return Add(event);
    }

private:
    std::vector<json>& out_;
    // Held by reference, as is the output vector, so both must outlive the builder. Fixture keeps
    // its players as locals for that reason.
    const Player& player_;
    std::string session_;
    int day_;
    int number_;
    int sent_ = 0;
};

constexpr const char* kCrash = "SIGSEGV in RoadBuilder::Place";
constexpr const char* kInterstitial = "Interstitial not shown with internet access";

// Four players over the fixture's first eight days; the cases below count from it by hand.
std::vector<json> Fixture() {
    const Player a{std::string(32, 'a'), "1.0", "swipe"};
    const Player b{std::string(32, 'b'), "1.0", "hold"};
    const Player c{std::string(32, 'c'), "2.0", "swipe"};
    const Player d{std::string(32, 'd'), "2.0", "swipe"};
    // The same install as d on another build: one player to the install counts, yet seen under
    // both builds. Its session on day 2 is what makes d return the day after its first.
    const Player dOld{d.install, "1.0", "swipe"};
    std::vector<json> events;
    // Both continue events come after level 1 is completed, so they are expected under level 2:
    // one offer and one continue. b adds a second offer there, which gives 2 offered and 1
    // continued.
    SessionEvents(events, a, 0, 1)
        .Start()
        .Complete("0001", 2)
        .Design("Show continue option")
        .Design("ClickOnRespawn")
        .Complete("0002", 0)
        .End(100);
    // Level 2 was completed the day before, so the skip belongs to level 3. This session also
    // makes a the day-1 return of the first cohort.
    SessionEvents(events, a, 1, 2).Start().Design("ClickOnSkipLevel").Complete("0003", 5).End(400);
    SessionEvents(events, b, 0, 1)
        .Start()
        .Complete("0001", 4)
        .Design("Show continue option")
        .End(30);
    // A lone session start on day 7: it is the first cohort's day-7 return and makes 2026-01-08
    // the last day in the store. Without a session_end it adds nothing to the session lengths.
    SessionEvents(events, b, 7, 2).Start();
    // The crash carries the fixture's single report, and the info error is expected under the ads
    // figure and not among the grouped errors. The length of 2000 seconds falls in the last
    // bucket, the one with no upper bound.
    SessionEvents(events, c, 1, 1)
        .Start()
        .Error("critical", kCrash, "signal 11\nstack:\n#0 game+0x1f2a")
        .Error("info", kInterstitial, nullptr)
        .Complete("0001", 0)
        .End(2000);
    SessionEvents(events, d, 1, 1).Start().Error("critical", kCrash, nullptr);
    SessionEvents(events, dOld, 2, 2).Start().Error("critical", kCrash, nullptr);
    return events;
}

// One collector serves a whole suite, because starting a process and posting the fixture for each
// test would be slow. DashboardFigures inherits the set-up but is a suite of its own, so it gets
// its own collector.
class Dashboard : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        collector_ = new CollectorProcess();
        Headers headers = {{"Content-Type", "application/json"},
                           {"X-Build-Key", collector_->BuildKey()}};
        HttpResponse posted = Post(collector_->Port(), headers, ArrayBody(Fixture()));
        ASSERT_EQ(posted.status, 200) << posted.body;
    }
    static void TearDownTestSuite() {
        delete collector_;
        collector_ = nullptr;
    }
    // `query` is appended to the path as it stands, so it must be empty or start with a question
    // mark, with special characters already percent-encoded.
    static HttpResponse Ask(const std::string& query) {
        return Get(collector_->Port(), "/v1/dashboard" + query,
                   {{"Authorization", "Bearer " + collector_->AdminToken()}});
    }
    static CollectorProcess* collector_;
};

CollectorProcess* Dashboard::collector_ = nullptr;

// One figure of the answer to `query`: `figure` is its key in the JSON object and `expected` its
// value as JSON text. `what` is shown when the comparison fails.
struct FigureCase {
    const char* what;
    const char* query;
    const char* figure;
    const char* expected;
};

// In the funnel an install counts at level 1 once seen, and at level n + 1 for a completion of
// level n: a, b and c completed level 1, so level 2 has 3 installs. For 2026-01-02 alone a has
// only its completion of level 3, which gives level 4 but no level 3. Swipe deaths on level 1 are
// 2 and 0, so the mean is 1, the sample deviation is the root of 2, and the standard error is that
// over the root of 2, again 1.
const FigureCase kFigures[] = {
    {"players and sessions per day", "", "daily",
     R"([{"day":"2026-01-01","players":2,"sessions":2},{"day":"2026-01-02","players":3,"sessions":3},
        {"day":"2026-01-03","players":1,"sessions":1},{"day":"2026-01-08","players":1,"sessions":1}])"},
    {"days of one build", "?build=2.0", "daily",
     R"([{"day":"2026-01-02","players":2,"sessions":2}])"},
    {"days of a range", "?from=2026-01-02&to=2026-01-03", "daily",
     R"([{"day":"2026-01-02","players":3,"sessions":3},{"day":"2026-01-03","players":1,"sessions":1}])"},
    {"session lengths", "", "sessionLength",
     R"({"daily":[{"day":"2026-01-01","sessions":2,"meanSeconds":65.0},
                  {"day":"2026-01-02","sessions":2,"meanSeconds":1200.0}],
         "buckets":[{"upToSeconds":60.0,"sessions":1},{"upToSeconds":180.0,"sessions":1},
                    {"upToSeconds":300.0,"sessions":0},{"upToSeconds":600.0,"sessions":1},
                    {"upToSeconds":1200.0,"sessions":0},{"upToSeconds":null,"sessions":1}]})"},
    // Day 7 of the second cohort is past the store's last day, so it has no figure yet.
    {"day-1 and day-7 return", "", "returns",
     R"([{"cohort":"2026-01-01","installs":2,"day1":1,"day7":1},
         {"cohort":"2026-01-02","installs":2,"day1":1,"day7":null}])"},
    {"returns of a build seen on one day only", "?build=2.0", "returns",
     R"([{"cohort":"2026-01-02","installs":2,"day1":null,"day7":null}])"},
    {"returns of the cohorts in the range", "?from=2026-01-02", "returns",
     R"([{"cohort":"2026-01-02","installs":2,"day1":1,"day7":null}])"},
    {"level funnel", "", "funnel",
     R"([{"level":1,"installs":4},{"level":2,"installs":3},{"level":3,"installs":1},
         {"level":4,"installs":1}])"},
    {"funnel of one day", "?from=2026-01-02&to=2026-01-02", "funnel",
     R"([{"level":1,"installs":3},{"level":2,"installs":1},{"level":4,"installs":1}])"},
    {"funnel of one build", "?build=1.0", "funnel",
     R"([{"level":1,"installs":3},{"level":2,"installs":2},{"level":3,"installs":1},
         {"level":4,"installs":1}])"},
    {"deaths per level and mode", "", "deaths",
     R"([{"mode":"hold","level":1,"completions":1,"meanDeaths":4.0,"standardError":0.0},
         {"mode":"swipe","level":1,"completions":2,"meanDeaths":1.0,"standardError":1.0},
         {"mode":"swipe","level":2,"completions":1,"meanDeaths":0.0,"standardError":0.0},
         {"mode":"swipe","level":3,"completions":1,"meanDeaths":5.0,"standardError":0.0}])"},
    {"continue offers, continues and skips per level", "", "offers",
     R"([{"level":2,"continueOffered":2,"continued":1,"skipped":0},
         {"level":3,"continueOffered":0,"continued":0,"skipped":1}])"},
    // The skip on the second day still belongs to level 3: the first day's completions count.
    {"offers of a range that starts late", "?from=2026-01-02", "offers",
     R"([{"level":3,"continueOffered":0,"continued":0,"skipped":1}])"},
    {"ads not shown with internet access", "", "ads",
     R"([{"day":"2026-01-02","interstitialNotShown":1,"rewardedNotShown":0}])"},
    {"no ads errors in another build", "?build=1.0", "ads", "[]"},
    {"errors grouped with their builds", "", "errors",
     R"([{"severity":"critical","message":"SIGSEGV in RoadBuilder::Place","count":3,"installs":2,
          "reports":1,"builds":["1.0","2.0"],"firstSeen":1767315602000,"lastSeen":1767402002000,
          "report":"signal 11\nstack:\n#0 game+0x1f2a"}])"},
    {"errors of one build", "?build=1.0", "errors",
     R"([{"severity":"critical","message":"SIGSEGV in RoadBuilder::Place","count":1,"installs":1,
          "reports":0,"builds":["1.0"],"firstSeen":1767402002000,"lastSeen":1767402002000,
          "report":null}])"},
    {"the builds to choose from, whatever the filter", "?build=2.0", "builds",
     R"([{"build":"1.0","events":17},{"build":"2.0","events":7}])"},
    {"a range with nothing in it", "?from=2027-01-01", "daily", "[]"},
};

class DashboardFigures : public Dashboard, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(DashboardFigures, AnswerAsCountedByHand) {
    const FigureCase& figure = GetParam();
    HttpResponse answer = Ask(figure.query);
    ASSERT_EQ(answer.status, 200) << answer.body;
    // Both sides are compared as parsed JSON, so spacing and key order in the expected text are
    // free. A figure absent from the answer reads as null and fails the comparison without a
    // crash.
    EXPECT_EQ(json::parse(answer.body)[figure.figure], json::parse(figure.expected))
        << figure.what << ": " << json::parse(answer.body)[figure.figure].dump();
}

// The cases are named by index because `what` holds spaces and commas, which GoogleTest does not
// accept in test names.
INSTANTIATE_TEST_SUITE_P(Cases, DashboardFigures, ::testing::ValuesIn(kFigures),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

struct FaultCase {
    const char* query;
    const char* fault;
};

// An impossible month, a word, a day that has the right shape but is not in the calendar, and two
// valid days in the wrong order.
const FaultCase kFaults[] = {
    {"?from=2026-13-01", "from: expected a day as YYYY-MM-DD, got \"2026-13-01\""},
    {"?to=yesterday", "to: expected a day as YYYY-MM-DD, got \"yesterday\""},
    {"?from=2026-02-30", "from: expected a day as YYYY-MM-DD, got \"2026-02-30\""},
    {"?from=2026-01-03&to=2026-01-02", "from: the day is after to"},
};

TEST_F(Dashboard, RefusesAFilterItCannotRead) {
    for (const FaultCase& fault : kFaults) {
        HttpResponse answer = Ask(fault.query);
        EXPECT_EQ(answer.status, 400) << fault.query;
        EXPECT_EQ(json::parse(answer.body), json({{"error", fault.fault}})) << fault.query;
    }
}

// Decoded, the build reads 1.0' OR '1'='1. Spliced into a statement it would match every row;
// taken as a plain value it equals no build, so the days are empty and the 24 fixture events are
// still there.
TEST_F(Dashboard, TheFilterIsNeverSqlOfItsOwn) {
    HttpResponse answer = Ask("?build=1.0'%20OR%20'1'='1");
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(json::parse(answer.body)["daily"], json::array());
    EXPECT_EQ(collector_->StoredRows(), 24);
}

// Tried with no token, with the build key, which is valid for posting events but not for reading
// figures, and with the admin token plus one character, which a comparison by prefix would let
// through.
TEST_F(Dashboard, GivesNoFiguresWithoutTheAdminToken) {
    for (const char* path : {"/v1/dashboard", "/v1/curve", "/v1/dashboard?build=1.0"}) {
        for (const Headers& headers :
             {Headers{}, Headers{{"Authorization", "Bearer " + collector_->BuildKey()}},
              Headers{{"Authorization", "Bearer " + collector_->AdminToken() + "0"}}}) {
            HttpResponse refused = Get(collector_->Port(), path, headers);
            EXPECT_EQ(refused.status, 401) << path;
            EXPECT_EQ(refused.body.find("daily"), std::string::npos) << path;
            EXPECT_EQ(refused.body.find("points"), std::string::npos) << path;
        }
    }
}

// The page and its script need no token, but the store's files must not be reachable beside them:
// not by name, not through "..", and not through its percent-encoded form. The body is searched
// for the token as well, so a 404 that leaked it would still fail.
TEST_F(Dashboard, ServesOnlyItsOwnFilesWithoutTheToken) {
    HttpResponse page = Get(collector_->Port(), "/dashboard/");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<canvas id=\"funnel\">"), std::string::npos);
    EXPECT_EQ(Get(collector_->Port(), "/dashboard/chart.umd.js").status, 200);
    HttpResponse folder = Get(collector_->Port(), "/dashboard");
    EXPECT_EQ(folder.status, 301);
    EXPECT_EQ(folder.headers["location"], "/dashboard/");
    for (const char* path : {"/dashboard/admin-token", "/dashboard/../admin-token",
                             "/dashboard/%2e%2e/admin-token", "/dashboard/events.sqlite"}) {
        HttpResponse refused = Get(collector_->Port(), path);
        EXPECT_EQ(refused.status, 404) << path;
        EXPECT_EQ(refused.body.find(collector_->AdminToken()), std::string::npos) << path;
    }
}

TEST(DashboardCurve, ReadsTheDifficultyCurveAndNamesALineItLeavesOut) {
    const std::filesystem::path curve =
        std::filesystem::temp_directory_path() / ("curve-" + std::to_string(::getpid()) + ".tsv");
    // The temporary stream is closed at the end of this statement, so the rows are on disk before
    // the collector starts.
    std::ofstream(curve) << "mode\tskill\tlevel\tpassChance\texpectedDeaths\teasiestStage\t"
                            "hardestStage\thardestSegment\n"
                            "swipe\tsteady\t1\t0.9000\t0.111\t0.01\t0.05\tstage 1 segment 2\n"
                            "swipe\tsteady\t2\t0.5000\tmany\t0.01\t0.05\t-\n"
                            "hold\tshaky\t2\t0.2500\t3.000\t1.0\t2.0\t-\n";
    CollectorProcess collector({"--curve", curve.string()});
    HttpResponse answer =
        Get(collector.Port(), "/v1/curve", {{"Authorization", "Bearer " + collector.AdminToken()}});
    // Removed before the assertions, since a failed ASSERT returns at once and would leave the
    // file behind.
    std::filesystem::remove(curve);
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(json::parse(answer.body)["points"], json::parse(R"([
        {"mode":"swipe","skill":"steady","level":1,"expectedDeaths":0.111},
        {"mode":"hold","skill":"shaky","level":2,"expectedDeaths":3.0}])"));
    EXPECT_NE(collector.Log().find(curve.string() + ": line 3: expected a level from 1 and "
                                                    "expected deaths of 0 or more (1 lines left "
                                                    "out)"),
              std::string::npos)
        << collector.Log();
}

}  // namespace
}  // namespace collector::testing
