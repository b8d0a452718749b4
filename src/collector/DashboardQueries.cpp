/*
 * Answers the dashboard's figures as one JSON text computed from the events table. Each Reader
 * holds a read-only connection with all the statements prepared on it. Read runs four groups of
 * queries side by side, each on its own reader, in its own thread and read transaction, and merges
 * their objects into one answer. ForEachRow binds the same filter to every statement, which is why
 * the queries share the parameter numbers ?1 to ?3. A mutex lets one Read run at a time, since the
 * connections and statements serve one user at a time.
 */
#include "collector/DashboardQueries.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>

namespace collector {
namespace {

using nlohmann::json;

// ?1 and ?2: the first and last millisecond of the days asked; ?3: the build, or '' for all.
#define IN_RANGE "client_time BETWEEN ?1 AND ?2 AND (?3 = '' OR build = ?3)"
// Integer division turns milliseconds into the day since 1970-01-01 in UTC: 86400000 is the first
// millisecond of day 1. The cohort query repeats the same divisor for ?1 and ?2, so the two must
// stay equal.
#define DAY "client_time / 86400000"
// The quotes are part of the macro, so it is pasted into the SQL as a finished string literal.
#define INTERSTITIAL_NOT_SHOWN "'Interstitial not shown with internet access'"
#define REWARDED_NOT_SHOWN "'Rewarded not shown with internet access'"

// Takes no parameters, so the list shows every build whatever the filter says. ForEachRow binds
// the filter all the same; SQLite refuses those bindings and the refusals are ignored.
constexpr const char* kBuilds = "SELECT build, COUNT(*) FROM events GROUP BY build ORDER BY build";

// An install counts once on each day it was active, so the days' players can add up to more than
// the distinct installs of the range.
constexpr const char* kDaily = "SELECT " DAY
                               " AS day, COUNT(DISTINCT install), COUNT(DISTINCT session) "
                               "FROM events WHERE " IN_RANGE " GROUP BY day ORDER BY day";

// AVG skips missing lengths and is NULL for a day that has none; Number passes that on as null.
constexpr const char* kSessionDays =
    "SELECT " DAY
    " AS day, COUNT(*), AVG(length) FROM events "
    "WHERE type = 'session_end' AND " IN_RANGE " GROUP BY day ORDER BY day";

// The upper bounds, in seconds, of the session lengths' bars; the last bar has none.
constexpr double kLengthBounds[] = {60, 180, 300, 600, 1200};
// The limits repeat kLengthBounds and must change with it, since the bucket number is used as an
// index into the bars built from that table. A limit belongs to the bar above it: a length of 60
// falls in bucket 1, and 1200 in bucket 5.
constexpr const char* kSessionBuckets =
    "SELECT CASE WHEN length < 60 THEN 0 WHEN length < 180 THEN 1 WHEN length < 300 THEN 2 "
    "WHEN length < 600 THEN 3 WHEN length < 1200 THEN 4 ELSE 5 END AS bucket, COUNT(*) "
    "FROM events WHERE type = 'session_end' AND " IN_RANGE " GROUP BY bucket";

// Leaves the date range out on purpose of the cohorts: whether a cohort's day 7 has come depends
// on the newest event of the build, not on the last day asked for.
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

// Counts an install once however many days of the range it was active; this is the funnel's first
// step.
constexpr const char* kPlayers = "SELECT COUNT(DISTINCT install) FROM events WHERE " IN_RANGE;

// Repeated completions by one install count once. The cast gives 0 for a name that does not begin
// with a number, and ReadDaysAndFunnel drops levels below 1.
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

// A comparison is 1 or 0 in SQLite, so each SUM counts the rows with that message. Days with
// neither message give no row.
constexpr const char* kAds = "SELECT " DAY " AS day, SUM(message = " INTERSTITIAL_NOT_SHOWN
                             "), SUM(message = " REWARDED_NOT_SHOWN
                             ") FROM events WHERE type = 'error' AND message IN "
                             "(" INTERSTITIAL_NOT_SHOWN ", " REWARDED_NOT_SHOWN ") AND " IN_RANGE
                             " GROUP BY day ORDER BY day";

// A crash's message names its signal and the game's innermost frame, so one message is one
// stack; the ads' two info lines have a chart of their own.
constexpr int kErrorGroups = 100;
// How many characters of a report the query returns, bound as ?4; the limit on groups is bound as
// ?5.
constexpr int kReportShown = 4000;
// One row per severity and message, the most frequent first. COUNT(report) counts only events that
// carry a report, and MAX(report) picks one of them by text order as the sample, not the newest.
// GROUP_CONCAT joins the distinct builds with commas, which Builds takes apart again.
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

// Copies the text at once, because SQLite's buffer lasts only until the statement moves on; NULL
// becomes an empty string.
std::string Text(sqlite3_stmt* statement, int column) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr ? text : "";
}

// Keeps NULL as JSON null, where reading the column as a double would give 0.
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
    // SQLITE_STATIC makes SQLite point at the filter's own string instead of copying it. That
    // holds because the filter outlives this call and the bindings are cleared before it returns.
    sqlite3_bind_text(raw, 3, filter.build.data(), static_cast<int>(filter.build.size()),
                      SQLITE_STATIC);
    // The parameter count is the highest number used in the SQL, so of these statements only the
    // errors query, with ?4 and ?5, takes this branch.
    if (sqlite3_bind_parameter_count(raw) >= 5) {
        sqlite3_bind_int(raw, 4, kReportShown);
        sqlite3_bind_int(raw, 5, kErrorGroups);
    }
    int status;
    // The loop ends on SQLITE_DONE as well as on an error; the status is kept so that Check can
    // tell them apart.
    while ((status = sqlite3_step(raw)) == SQLITE_ROW) {
        row(raw);
    }
    // Reset comes before Check, so a failed query also leaves the statement ready for the next
    // request.
    sqlite3_reset(raw);
    sqlite3_clear_bindings(raw);
    Check(database, status, what);
}

// Splits the comma-joined list: "1.2,1.3" gives "1.2" from position 0, then "1.3" from position 4,
// where no comma is left and the loop stops. An empty list gives an empty array, not one empty
// name.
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
    // GROUP_CONCAT promises no order. This one is by text, so "1.10" comes before "1.9".
    std::sort(builds.begin(), builds.end());
    return builds;
}

}  // namespace

// Members are initialised in the order the class declares them, so database must be declared
// before the statements prepared on it. SQLITE_OPEN_NOMUTEX drops SQLite's own lock on the
// connection, so no two threads may use one Reader at once; Read sees to that.
DashboardQueries::Reader::Reader(const std::string& path)
    : database(OpenDatabase(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX)),
      builds(Prepare(database.get(), kBuilds)),
      daily(Prepare(database.get(), kDaily)),
      sessionDays(Prepare(database.get(), kSessionDays)),
      sessionBuckets(Prepare(database.get(), kSessionBuckets)),
      lastDay(Prepare(database.get(), kLastDay)),
      returns(Prepare(database.get(), kReturns)),
      players(Prepare(database.get(), kPlayers)),
      completions(Prepare(database.get(), kCompletions)),
      deaths(Prepare(database.get(), kDeaths)),
      offers(Prepare(database.get(), kOffers)),
      ads(Prepare(database.get(), kAds)),
      errors(Prepare(database.get(), kErrors)) {}

namespace {

using Reader = DashboardQueries::Reader;

// Each row gives a level with its counts of continues offered, continues taken and skips; a level
// with none of these events has no entry.
json ReadOffers(Reader& reader, const DashboardFilter& filter) {
    sqlite3* database = reader.database.get();
    json part = json::object();
    json& offers = part["offers"] = json::array();
    ForEachRow(database, reader.offers, filter, "dashboard offers", [&](sqlite3_stmt* row) {
        offers.push_back({{"level", sqlite3_column_int64(row, 0)},
                          {"continueOffered", sqlite3_column_int64(row, 1)},
                          {"continued", sqlite3_column_int64(row, 2)},
                          {"skipped", sqlite3_column_int64(row, 3)}});
    });
    return part;
}

json ReadSessionsAndReturns(Reader& reader, const DashboardFilter& filter) {
    sqlite3* database = reader.database.get();
    json part = json::object();
    // The references into part stay valid while more keys are added, because nlohmann::json keeps
    // an object's members in a std::map by default.
    json& lengthDays = part["sessionLength"]["daily"] = json::array();
    ForEachRow(database, reader.sessionDays, filter, "dashboard session days",
               [&](sqlite3_stmt* row) {
                   lengthDays.push_back({{"day", DayText(sqlite3_column_int64(row, 0))},
                                         {"sessions", sqlite3_column_int64(row, 1)},
                                         {"meanSeconds", Number(row, 2)}});
               });
    json& buckets = part["sessionLength"]["buckets"] = json::array();
    // Makes one bar more than there are bounds, the last with a null bound. All start at 0, since
    // GROUP BY gives no row for an empty bucket.
    for (std::size_t bucket = 0; bucket <= std::size(kLengthBounds); ++bucket) {
        buckets.push_back(
            {{"upToSeconds",
              bucket < std::size(kLengthBounds) ? json(kLengthBounds[bucket]) : json()},
             {"sessions", 0}});
    }
    ForEachRow(database, reader.sessionBuckets, filter, "dashboard session lengths",
               [&](sqlite3_stmt* row) {
                   buckets[sqlite3_column_int(row, 0)]["sessions"] = sqlite3_column_int64(row, 1);
               });

    std::int64_t lastDay = -1;
    ForEachRow(database, reader.lastDay, filter, "dashboard last day", [&](sqlite3_stmt* row) {
        // MAX over no events still gives one row, holding NULL; lastDay then stays -1.
        if (sqlite3_column_type(row, 0) != SQLITE_NULL) {
            lastDay = sqlite3_column_int64(row, 0);
        }
    });
    json& returns = part["returns"] = json::array();
    ForEachRow(database, reader.returns, filter, "dashboard returns", [&](sqlite3_stmt* row) {
        const std::int64_t cohort = sqlite3_column_int64(row, 0);
        // A cohort whose day N is still to come has no figure for it yet.
        const auto returned = [&](int column, int days) {
            // With a cohort of day 100 and a last day of 105, day 1 has a figure (101 <= 105)
            // while day 7 is null (107 > 105). A 0 there would read as nobody having returned.
            return cohort + days <= lastDay ? json(sqlite3_column_int64(row, column)) : json();
        };
        returns.push_back({{"cohort", DayText(cohort)},
                           {"installs", sqlite3_column_int64(row, 1)},
                           {"day1", returned(2, 1)},
                           {"day7", returned(3, 7)}});
    });
    return part;
}

json ReadDaysAndFunnel(Reader& reader, const DashboardFilter& filter) {
    sqlite3* database = reader.database.get();
    json part = json::object();
    json& daily = part["daily"] = json::array();
    ForEachRow(database, reader.daily, filter, "dashboard days", [&](sqlite3_stmt* row) {
        daily.push_back({{"day", DayText(sqlite3_column_int64(row, 0))},
                         {"players", sqlite3_column_int64(row, 1)},
                         {"sessions", sqlite3_column_int64(row, 2)}});
    });

    std::int64_t players = 0;
    ForEachRow(database, reader.players, filter, "dashboard players",
               [&](sqlite3_stmt* row) { players = sqlite3_column_int64(row, 0); });
    json& funnel = part["funnel"] = json::array();
    // Every install active in the range counts as having reached level 1, with or without a
    // completion.
    funnel.push_back({{"level", 1}, {"installs", players}});
    ForEachRow(database, reader.completions, filter, "dashboard funnel", [&](sqlite3_stmt* row) {
        if (sqlite3_column_int64(row, 0) >= 1) {
            // Completing a level means reaching the next one: 40 installs that completed level 3
            // become 40 at level 4.
            funnel.push_back({{"level", sqlite3_column_int64(row, 0) + 1},
                              {"installs", sqlite3_column_int64(row, 1)}});
        }
    });
    return part;
}

json ReadLevelsAndErrors(Reader& reader, const DashboardFilter& filter) {
    sqlite3* database = reader.database.get();
    json part = json::object();
    json& builds = part["builds"] = json::array();
    ForEachRow(database, reader.builds, filter, "dashboard builds", [&](sqlite3_stmt* row) {
        builds.push_back({{"build", Text(row, 0)}, {"events", sqlite3_column_int64(row, 1)}});
    });

    json& deaths = part["deaths"] = json::array();
    ForEachRow(database, reader.deaths, filter, "dashboard deaths", [&](sqlite3_stmt* row) {
        const std::int64_t completions = sqlite3_column_int64(row, 2);
        const double mean = sqlite3_column_double(row, 3);
        // Sample variance from the mean and the mean of squares. Scores 1 and 3 give a mean of 2
        // and a mean square of 5, so (5 - 4) * 2 / 1 = 2, and the standard error is sqrt(2 / 2) =
        // 1. Rounding can push the difference slightly below 0, which would make the root NaN,
        // hence the max. A single completion has no spread to measure and gives 0.
        const double variance = completions > 1
                                    ? std::max(0.0, sqlite3_column_double(row, 4) - mean * mean) *
                                          static_cast<double>(completions) /
                                          static_cast<double>(completions - 1)
                                    : 0.0;
        deaths.push_back(
            {{"mode", Text(row, 0)},
             {"level", sqlite3_column_int64(row, 1)},
             {"completions", completions},
             {"meanDeaths", mean},
             {"standardError", std::sqrt(variance / static_cast<double>(completions))}});
    });

    json& ads = part["ads"] = json::array();
    ForEachRow(database, reader.ads, filter, "dashboard ads", [&](sqlite3_stmt* row) {
        ads.push_back({{"day", DayText(sqlite3_column_int64(row, 0))},
                       {"interstitialNotShown", sqlite3_column_int64(row, 1)},
                       {"rewardedNotShown", sqlite3_column_int64(row, 2)}});
    });

    json& errors = part["errors"] = json::array();
    ForEachRow(database, reader.errors, filter, "dashboard errors", [&](sqlite3_stmt* row) {
        // The report is null when no event of the group carried one, which keeps that case apart
        // from an empty report.
        errors.push_back(
            {{"severity", Text(row, 0)},
             {"message", Text(row, 1)},
             {"count", sqlite3_column_int64(row, 2)},
             {"installs", sqlite3_column_int64(row, 3)},
             {"reports", sqlite3_column_int64(row, 4)},
             {"builds", Builds(Text(row, 5))},
             {"firstSeen", sqlite3_column_int64(row, 6)},
             {"lastSeen", sqlite3_column_int64(row, 7)},
             {"report", sqlite3_column_type(row, 8) == SQLITE_NULL ? json() : json(Text(row, 8))}});
    });
    return part;
}

// Runs one group in a read transaction of its reader's own.
json InTransaction(json (*group)(Reader&, const DashboardFilter&), Reader& reader,
                   const DashboardFilter& filter) {
    sqlite3* database = reader.database.get();
    // Within the transaction all queries of a group see the same state of the store, so events
    // written meanwhile cannot make its figures disagree. Different groups may still see different
    // states.
    Execute(database, "BEGIN");
    try {
        json part = group(reader, filter);
        Execute(database, "COMMIT");
        return part;
    } catch (const StoreError&) {
        // Calls SQLite directly and ignores the result, so a failing rollback cannot replace the
        // error being passed on. The rollback ends the transaction, and the next BEGIN on this
        // connection can succeed.
        sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace

DashboardQueries::DashboardQueries(const std::string& path) {
    // One reader for each entry of groups in Read, which indexes both with the same number; a new
    // group needs a reader more.
    for (int reader = 0; reader < 4; ++reader) {
        readers_.emplace_back(path);
    }
}

std::string DashboardQueries::Read(const DashboardFilter& filter) {
    // Held until every group is done, so two requests never share a reader's statements.
    std::lock_guard lock(mutex_);
    json answer = {
        {"from", DayText(filter.fromDay)}, {"to", DayText(filter.toDay)}, {"build", filter.build}};
    // The groups take about as long as each other on a store of a million events.
    json (*const groups[])(Reader&, const DashboardFilter&) = {
        ReadOffers, ReadSessionsAndReturns, ReadDaysAndFunnel, ReadLevelsAndErrors};
    std::vector<std::future<json>> parts;
    for (std::size_t group = 0; group < std::size(groups); ++group) {
        // std::launch::async starts the thread at once instead of putting the work off until get.
        // std::async copies its arguments, so the reader and the filter are passed as references;
        // both outlive the threads because the loop below waits for them all.
        parts.push_back(std::async(std::launch::async, InTransaction, groups[group],
                                   std::ref(readers_[group]), std::cref(filter)));
    }
    // Every group is waited for before a failure is passed on: none outlives its reader.
    std::exception_ptr failure;
    for (std::future<json>& part : parts) {
        try {
            // update overwrites keys that are already there, so every group must use top-level
            // names of its own, different also from "from", "to" and "build".
            answer.update(part.get());
        } catch (...) {
            // When several groups fail, the last failure in group order is the one passed on.
            failure = std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    // Names and messages come from the events as stored; replacing invalid UTF-8 keeps one bad
    // string from making dump throw and losing the whole answer.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace collector
