#include "collector/DashboardQueries.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace collector {
namespace {

using nlohmann::json;

// ?1 and ?2: the first and last millisecond of the days asked; ?3: the build, or '' for all.
#define IN_RANGE "client_time BETWEEN ?1 AND ?2 AND (?3 = '' OR build = ?3)"
#define DAY "client_time / 86400000"
#define INTERSTITIAL_NOT_SHOWN "'Interstitial not shown with internet access'"
#define REWARDED_NOT_SHOWN "'Rewarded not shown with internet access'"

constexpr const char* kBuilds = "SELECT build, COUNT(*) FROM events GROUP BY build ORDER BY build";

constexpr const char* kDaily = "SELECT " DAY
                               " AS day, COUNT(DISTINCT install), COUNT(DISTINCT session) "
                               "FROM events WHERE " IN_RANGE " GROUP BY day ORDER BY day";

constexpr const char* kSessionDays =
    "SELECT " DAY
    " AS day, COUNT(*), AVG(length) FROM events "
    "WHERE type = 'session_end' AND " IN_RANGE " GROUP BY day ORDER BY day";

// The upper bounds, in seconds, of the session lengths' bars; the last bar has none.
constexpr double kLengthBounds[] = {60, 180, 300, 600, 1200};
constexpr const char* kSessionBuckets =
    "SELECT CASE WHEN length < 60 THEN 0 WHEN length < 180 THEN 1 WHEN length < 300 THEN 2 "
    "WHEN length < 600 THEN 3 WHEN length < 1200 THEN 4 ELSE 5 END AS bucket, COUNT(*) "
    "FROM events WHERE type = 'session_end' AND " IN_RANGE " GROUP BY bucket";

constexpr const char* kLastDay = "SELECT MAX(" DAY ") FROM events WHERE (?3 = '' OR build = ?3)";

// An install's cohort is the day of its first event of the build at all, so a range that starts
// after it does not make an old player new; it returned on day N when it sent anything that day.
constexpr const char* kReturns =
    "WITH active AS (SELECT install, " DAY
    " AS day FROM events WHERE (?3 = '' OR build = ?3) GROUP BY install, day), "
    "first AS (SELECT install, MIN(day) AS day0 FROM active GROUP BY install) "
    "SELECT f.day0, COUNT(DISTINCT f.install), "
    "COUNT(DISTINCT CASE WHEN a.day = f.day0 + 1 THEN a.install END), "
    "COUNT(DISTINCT CASE WHEN a.day = f.day0 + 7 THEN a.install END) "
    "FROM first f JOIN active a ON a.install = f.install "
    "WHERE f.day0 BETWEEN ?1 / 86400000 AND ?2 / 86400000 GROUP BY f.day0 ORDER BY f.day0";

constexpr const char* kPlayers = "SELECT COUNT(DISTINCT install) FROM events WHERE " IN_RANGE;

constexpr const char* kCompletions =
    "SELECT CAST(name AS INTEGER) AS level, COUNT(DISTINCT install) FROM events "
    "WHERE type = 'progression' AND status = 'complete' AND " IN_RANGE
    " GROUP BY level ORDER BY level";

// A level's completion carries as its score the deaths since the level began: its mean per
// level and mode is what the predicted curve gives.
constexpr const char* kDeaths =
    "SELECT input_mode, CAST(name AS INTEGER) AS level, COUNT(*), AVG(score), "
    "AVG(CAST(score AS REAL) * score) FROM events "
    "WHERE type = 'progression' AND status = 'complete' AND " IN_RANGE
    " GROUP BY input_mode, level ORDER BY input_mode, level";

// The offer, continue and skip events name no level: each belongs to the level after the
// highest one its install had completed before it (in the install's order of sessions and
// events), level 1 before any. The whole history of the build is read so that a range starting
// late still knows where each player was.
constexpr const char* kOffers =
    "SELECT level, SUM(name = 'Show continue option'), SUM(name = 'ClickOnRespawn'), "
    "SUM(name = 'ClickOnSkipLevel') FROM ("
    "SELECT type, name, client_time, COALESCE(MAX(CASE WHEN type = 'progression' "
    "THEN CAST(name AS INTEGER) END) OVER (PARTITION BY install ORDER BY session_number, seq "
    "ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) + 1 AS level FROM events "
    "WHERE (?3 = '' OR build = ?3) AND ((type = 'progression' AND status = 'complete') OR "
    "(type = 'design' AND name IN ('Show continue option', 'ClickOnRespawn', "
    "'ClickOnSkipLevel')))) WHERE type = 'design' AND client_time BETWEEN ?1 AND ?2 "
    "GROUP BY level ORDER BY level";

constexpr const char* kAds = "SELECT " DAY " AS day, SUM(message = " INTERSTITIAL_NOT_SHOWN
                             "), SUM(message = " REWARDED_NOT_SHOWN
                             ") FROM events WHERE type = 'error' AND message IN "
                             "(" INTERSTITIAL_NOT_SHOWN ", " REWARDED_NOT_SHOWN ") AND " IN_RANGE
                             " GROUP BY day ORDER BY day";

// A crash's message names its signal and the game's innermost frame, so one message is one
// stack; the ads' two info lines have a chart of their own.
constexpr int kErrorGroups = 100;
constexpr int kReportShown = 4000;
constexpr const char* kErrors =
    "SELECT severity, message, COUNT(*), COUNT(DISTINCT install), COUNT(report), "
    "GROUP_CONCAT(DISTINCT build), MIN(client_time), MAX(client_time), substr(MAX(report), 1, ?4) "
    "FROM events WHERE type = 'error' AND message NOT IN (" INTERSTITIAL_NOT_SHOWN
    ", " REWARDED_NOT_SHOWN ") AND " IN_RANGE
    " GROUP BY severity, message ORDER BY COUNT(*) DESC, message LIMIT ?5";

#undef IN_RANGE
#undef DAY
#undef INTERSTITIAL_NOT_SHOWN
#undef REWARDED_NOT_SHOWN

std::string Text(sqlite3_stmt* statement, int column) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr ? text : "";
}

json Number(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
            return nullptr;
        case SQLITE_INTEGER:
            return sqlite3_column_int64(statement, column);
        default:
            return sqlite3_column_double(statement, column);
    }
}

// Binds the filter, hands each row to `row` and leaves the statement ready for its next use.
template <class Row>
void ForEachRow(sqlite3* database, Statement& statement, const DashboardFilter& filter,
                const char* what, Row&& row) {
    sqlite3_stmt* raw = statement.get();
    sqlite3_bind_int64(raw, 1, filter.FromMs());
    sqlite3_bind_int64(raw, 2, filter.ToMs());
    sqlite3_bind_text(raw, 3, filter.build.data(), static_cast<int>(filter.build.size()),
                      SQLITE_STATIC);
    if (sqlite3_bind_parameter_count(raw) >= 5) {
        sqlite3_bind_int(raw, 4, kReportShown);
        sqlite3_bind_int(raw, 5, kErrorGroups);
    }
    int status;
    while ((status = sqlite3_step(raw)) == SQLITE_ROW) {
        row(raw);
    }
    sqlite3_reset(raw);
    sqlite3_clear_bindings(raw);
    Check(database, status, what);
}

json Builds(const std::string& list) {
    json builds = json::array();
    for (std::size_t at = 0; at <= list.size() && !list.empty();) {
        std::size_t comma = list.find(',', at);
        builds.push_back(list.substr(at, comma == std::string::npos ? comma : comma - at));
        if (comma == std::string::npos) {
            break;
        }
        at = comma + 1;
    }
    std::sort(builds.begin(), builds.end());
    return builds;
}

}  // namespace

DashboardQueries::DashboardQueries(const std::string& path)
    : database_(OpenDatabase(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX)),
      builds_(Prepare(database_.get(), kBuilds)),
      daily_(Prepare(database_.get(), kDaily)),
      sessionDays_(Prepare(database_.get(), kSessionDays)),
      sessionBuckets_(Prepare(database_.get(), kSessionBuckets)),
      lastDay_(Prepare(database_.get(), kLastDay)),
      returns_(Prepare(database_.get(), kReturns)),
      players_(Prepare(database_.get(), kPlayers)),
      completions_(Prepare(database_.get(), kCompletions)),
      deaths_(Prepare(database_.get(), kDeaths)),
      offers_(Prepare(database_.get(), kOffers)),
      ads_(Prepare(database_.get(), kAds)),
      errors_(Prepare(database_.get(), kErrors)) {}

std::string DashboardQueries::Read(const DashboardFilter& filter) {
    std::lock_guard lock(mutex_);
    sqlite3* database = database_.get();
    json answer = {
        {"from", DayText(filter.fromDay)}, {"to", DayText(filter.toDay)}, {"build", filter.build}};
    // One read transaction, so every figure comes from the same moment of the store.
    Execute(database, "BEGIN");
    try {
        json& builds = answer["builds"] = json::array();
        ForEachRow(database, builds_, filter, "dashboard builds", [&](sqlite3_stmt* row) {
            builds.push_back({{"build", Text(row, 0)}, {"events", sqlite3_column_int64(row, 1)}});
        });

        json& daily = answer["daily"] = json::array();
        ForEachRow(database, daily_, filter, "dashboard days", [&](sqlite3_stmt* row) {
            daily.push_back({{"day", DayText(sqlite3_column_int64(row, 0))},
                             {"players", sqlite3_column_int64(row, 1)},
                             {"sessions", sqlite3_column_int64(row, 2)}});
        });

        json& lengthDays = answer["sessionLength"]["daily"] = json::array();
        ForEachRow(database, sessionDays_, filter, "dashboard session days",
                   [&](sqlite3_stmt* row) {
                       lengthDays.push_back({{"day", DayText(sqlite3_column_int64(row, 0))},
                                             {"sessions", sqlite3_column_int64(row, 1)},
                                             {"meanSeconds", Number(row, 2)}});
                   });
        json& buckets = answer["sessionLength"]["buckets"] = json::array();
        for (std::size_t bucket = 0; bucket <= std::size(kLengthBounds); ++bucket) {
            buckets.push_back(
                {{"upToSeconds",
                  bucket < std::size(kLengthBounds) ? json(kLengthBounds[bucket]) : json()},
                 {"sessions", 0}});
        }
        ForEachRow(
            database, sessionBuckets_, filter, "dashboard session lengths", [&](sqlite3_stmt* row) {
                buckets[sqlite3_column_int(row, 0)]["sessions"] = sqlite3_column_int64(row, 1);
            });

        std::int64_t lastDay = -1;
        ForEachRow(database, lastDay_, filter, "dashboard last day", [&](sqlite3_stmt* row) {
            if (sqlite3_column_type(row, 0) != SQLITE_NULL) {
                lastDay = sqlite3_column_int64(row, 0);
            }
        });
        json& returns = answer["returns"] = json::array();
        ForEachRow(database, returns_, filter, "dashboard returns", [&](sqlite3_stmt* row) {
            const std::int64_t cohort = sqlite3_column_int64(row, 0);
            // A cohort whose day N is still to come has no figure for it yet.
            const auto returned = [&](int column, int days) {
                return cohort + days <= lastDay ? json(sqlite3_column_int64(row, column)) : json();
            };
            returns.push_back({{"cohort", DayText(cohort)},
                               {"installs", sqlite3_column_int64(row, 1)},
                               {"day1", returned(2, 1)},
                               {"day7", returned(3, 7)}});
        });

        std::int64_t players = 0;
        ForEachRow(database, players_, filter, "dashboard players",
                   [&](sqlite3_stmt* row) { players = sqlite3_column_int64(row, 0); });
        json& funnel = answer["funnel"] = json::array();
        funnel.push_back({{"level", 1}, {"installs", players}});
        ForEachRow(database, completions_, filter, "dashboard funnel", [&](sqlite3_stmt* row) {
            if (sqlite3_column_int64(row, 0) >= 1) {
                funnel.push_back({{"level", sqlite3_column_int64(row, 0) + 1},
                                  {"installs", sqlite3_column_int64(row, 1)}});
            }
        });

        json& deaths = answer["deaths"] = json::array();
        ForEachRow(database, deaths_, filter, "dashboard deaths", [&](sqlite3_stmt* row) {
            const std::int64_t completions = sqlite3_column_int64(row, 2);
            const double mean = sqlite3_column_double(row, 3);
            const double variance =
                completions > 1
                    ? std::max(0.0, sqlite3_column_double(row, 4) - mean * mean) *
                          static_cast<double>(completions) / static_cast<double>(completions - 1)
                    : 0.0;
            deaths.push_back(
                {{"mode", Text(row, 0)},
                 {"level", sqlite3_column_int64(row, 1)},
                 {"completions", completions},
                 {"meanDeaths", mean},
                 {"standardError", std::sqrt(variance / static_cast<double>(completions))}});
        });

        json& offers = answer["offers"] = json::array();
        ForEachRow(database, offers_, filter, "dashboard offers", [&](sqlite3_stmt* row) {
            offers.push_back({{"level", sqlite3_column_int64(row, 0)},
                              {"continueOffered", sqlite3_column_int64(row, 1)},
                              {"continued", sqlite3_column_int64(row, 2)},
                              {"skipped", sqlite3_column_int64(row, 3)}});
        });

        json& ads = answer["ads"] = json::array();
        ForEachRow(database, ads_, filter, "dashboard ads", [&](sqlite3_stmt* row) {
            ads.push_back({{"day", DayText(sqlite3_column_int64(row, 0))},
                           {"interstitialNotShown", sqlite3_column_int64(row, 1)},
                           {"rewardedNotShown", sqlite3_column_int64(row, 2)}});
        });

        json& errors = answer["errors"] = json::array();
        ForEachRow(database, errors_, filter, "dashboard errors", [&](sqlite3_stmt* row) {
            errors.push_back(
                {{"severity", Text(row, 0)},
                 {"message", Text(row, 1)},
                 {"count", sqlite3_column_int64(row, 2)},
                 {"installs", sqlite3_column_int64(row, 3)},
                 {"reports", sqlite3_column_int64(row, 4)},
                 {"builds", Builds(Text(row, 5))},
                 {"firstSeen", sqlite3_column_int64(row, 6)},
                 {"lastSeen", sqlite3_column_int64(row, 7)},
                 {"report",
                  sqlite3_column_type(row, 8) == SQLITE_NULL ? json() : json(Text(row, 8))}});
        });
        Execute(database, "COMMIT");
    } catch (const StoreError&) {
        sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace collector
