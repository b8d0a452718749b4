/*
 * Computes the figures of the event store and renders them as JSON. The constructor prepares each
 * query once; Read runs them all inside one transaction and copies the rows into a Summary, which
 * SummaryJson turns into text without touching the database. The statements are shared state, so
 * Read holds the mutex throughout and resets each one after use.
 */
#include "collector/Summary.hpp"

#include <nlohmann/json.hpp>

namespace collector {
namespace {

// Read starts these at 0, so a type without events still shows up in the result.
constexpr const char* kTypes[] = {"progression",   "design",      "error",
                                  "session_start", "session_end", "dropped"};

std::int64_t CountOf(sqlite3* database, Statement& statement) {
    int status = sqlite3_step(statement.get());
    Check(database, status, "summary");
    std::int64_t count = status == SQLITE_ROW ? sqlite3_column_int64(statement.get(), 0) : 0;
    sqlite3_reset(statement.get());
    return count;
}

}  // namespace

// NOMUTEX turns off SQLite's own locking of the connection, so mutex_ has to keep threads apart.
// database_ is declared before the statements, so they are finalized before it closes.
SummaryQueries::SummaryQueries(const std::string& path)
    : database_(OpenDatabase(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX)),
      byType_(Prepare(database_.get(), "SELECT type, COUNT(*) FROM events GROUP BY type")),
      players_(Prepare(database_.get(), "SELECT COUNT(DISTINCT install) FROM events")),
      sessions_(Prepare(database_.get(), "SELECT COUNT(DISTINCT session) FROM events")),
      completions_(Prepare(database_.get(),
                           "SELECT CAST(name AS INTEGER) AS level, COUNT(DISTINCT install) "
                           "FROM events WHERE type = 'progression' AND status = 'complete' "
                           "GROUP BY level ORDER BY level")) {}

Summary SummaryQueries::Read() {
    std::lock_guard lock(mutex_);
    sqlite3* database = database_.get();
    Summary summary;
    for (const char* type : kTypes) {
        summary.eventsByType[type] = 0;
    }
    // One read transaction, so every figure comes from the same moment of the store.
    Execute(database, "BEGIN");
    try {
        int status;
        while ((status = sqlite3_step(byType_.get())) == SQLITE_ROW) {
            auto type = reinterpret_cast<const char*>(sqlite3_column_text(byType_.get(), 0));
            // A type outside kTypes gets an entry of its own here.
            summary.eventsByType[type] = sqlite3_column_int64(byType_.get(), 1);
        }
        // The loop ends on success and on error alike. The reset comes first so the statement is
        // ready for the next Read, and the saved status is checked afterwards.
        sqlite3_reset(byType_.get());
        Check(database, status, "summary by type");
        summary.players = CountOf(database, players_);
        summary.sessions = CountOf(database, sessions_);

        std::map<std::int64_t, std::int64_t> completedBy;
        while ((status = sqlite3_step(completions_.get())) == SQLITE_ROW) {
            completedBy[sqlite3_column_int64(completions_.get(), 0)] =
                sqlite3_column_int64(completions_.get(), 1);
        }
        sqlite3_reset(completions_.get());
        Check(database, status, "summary funnel");
        Execute(database, "COMMIT");

        // Only levels someone reached are listed, so the funnel is as long as the data.
        summary.funnel.push_back({1, summary.players});
        for (const auto& [completed, installs] : completedBy) {
            // The CAST turns a name that does not start with a number into 0, and such rows are
            // left out. If 40 installs completed level 3, the funnel gets level 4 with 40.
            if (completed >= 1) {
                summary.funnel.push_back({completed + 1, installs});
            }
        }
    } catch (const StoreError&) {
        // Its result is ignored so that the first error is the one passed on; the rollback leaves
        // the connection free for the next BEGIN.
        sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return summary;
}

std::string SummaryJson(const Summary& summary) {
    nlohmann::json events = nlohmann::json::object();
    for (const auto& [type, count] : summary.eventsByType) {
        events[type] = count;
    }
    // An array keeps the steps in funnel order, with level 1 first.
    nlohmann::json funnel = nlohmann::json::array();
    for (const FunnelStep& step : summary.funnel) {
        funnel.push_back({{"level", step.level}, {"installs", step.installs}});
    }
    return nlohmann::json{{"events", events},
                          {"players", summary.players},
                          {"sessions", summary.sessions},
                          {"funnel", funnel}}
        .dump();
}

}  // namespace collector
