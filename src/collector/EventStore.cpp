/*
 * Writes events into one SQLite table and tells new ones from repeats by their id. The constructor
 * sets up the connection and the table, then prepares the statements that Store runs again and
 * again. Store wraps a whole group of batches in one transaction, and for each event Bind fills
 * the insert's parameters before the insert is stepped. The connection and its statements are
 * shared state without a lock here, so calls must not overlap.
 */
#include "collector/EventStore.hpp"

namespace collector {
namespace {

// The primary key on id is what makes a repeated event detectable. The columns from name onwards
// may be NULL, because Bind leaves them so for an event without that field.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS events (
    id TEXT PRIMARY KEY NOT NULL,
    install TEXT NOT NULL,
    session TEXT NOT NULL,
    session_number INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    type TEXT NOT NULL,
    client_time INTEGER NOT NULL,
    received_time INTEGER NOT NULL,
    game_time REAL NOT NULL,
    build TEXT NOT NULL,
    platform TEXT NOT NULL,
    input_mode TEXT NOT NULL,
    name TEXT,
    status TEXT,
    score INTEGER,
    value REAL,
    severity TEXT,
    message TEXT,
    report TEXT,
    length REAL,
    count INTEGER
))";

// The parameter numbers are the indexes used in Bind, so a new column has to be added in both
// places. A conflict on id skips the row without an error, and the row stored first stays as it
// was.
constexpr const char* kInsert = R"(
INSERT INTO events (id, install, session, session_number, seq, type, client_time, received_time,
    game_time, build, platform, input_mode, name, status, score, value, severity, message, report,
    length, count)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19,
    ?20, ?21)
ON CONFLICT (id) DO NOTHING)";

// SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the text must stay alive and
// unchanged until the statement has been stepped. An empty string is stored as empty text, not as
// NULL.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void BindText(sqlite3_stmt* statement, int index, const std::optional<std::string>& text) {
    if (text) {
        BindText(statement, index, *text);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

void BindInteger(sqlite3_stmt* statement, int index, const std::optional<std::int64_t>& number) {
    if (number) {
        sqlite3_bind_int64(statement, index, *number);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

void BindReal(sqlite3_stmt* statement, int index, const std::optional<double>& number) {
    if (number) {
        sqlite3_bind_double(statement, index, *number);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

}  // namespace

EventStore::EventStore(const std::string& path)
    : database_(
          OpenDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX)) {
    try {
        // WAL lets the summary read while batches are written; FULL syncs the log at every
        // commit, so an acknowledged batch outlives a crash of the collector and of the machine.
        Execute(database_.get(), "PRAGMA journal_mode = WAL");
        Execute(database_.get(), "PRAGMA synchronous = FULL");
        // Ids are random, so every insert lands somewhere new in the id index: 64 MiB of page
        // cache keeps it in memory longer than the default 2 MiB.
        Execute(database_.get(), "PRAGMA cache_size = -65536");
        Execute(database_.get(), kSchema);
        insert_ = Prepare(database_.get(), kInsert);
        // IMMEDIATE takes the write lock at the start, so a competing writer shows up at BEGIN and
        // not halfway through the inserts.
        begin_ = Prepare(database_.get(), "BEGIN IMMEDIATE");
        commit_ = Prepare(database_.get(), "COMMIT");
        rollback_ = Prepare(database_.get(), "ROLLBACK");
    } catch (const StoreError&) {
        // The file is left as it is for the studio to look at; the collector does not start.
        throw StoreError(path + ": " + sqlite3_errmsg(database_.get()));
    }
}

// Sets all 21 parameters on each call. Resetting a statement does not clear its bindings, so a
// skipped parameter would carry over the previous event's value.
void EventStore::Bind(const Event& event, std::int64_t receivedTimeMs) {
    sqlite3_stmt* statement = insert_.get();
    BindText(statement, 1, event.id);
    BindText(statement, 2, event.install);
    BindText(statement, 3, event.session);
    sqlite3_bind_int64(statement, 4, event.sessionNumber);
    sqlite3_bind_int64(statement, 5, event.seq);
    BindText(statement, 6, event.type);
    sqlite3_bind_int64(statement, 7, event.clientTime);
    sqlite3_bind_int64(statement, 8, receivedTimeMs);
    sqlite3_bind_double(statement, 9, event.gameTime);
    BindText(statement, 10, event.build);
    BindText(statement, 11, event.platform);
    BindText(statement, 12, event.inputMode);
    BindText(statement, 13, event.name);
    BindText(statement, 14, event.status);
    BindInteger(statement, 15, event.score);
    BindReal(statement, 16, event.value);
    BindText(statement, 17, event.severity);
    BindText(statement, 18, event.message);
    BindText(statement, 19, event.report);
    BindReal(statement, 20, event.length);
    BindInteger(statement, 21, event.count);
}

std::vector<StoredCounts> EventStore::Store(std::span<const EventBatch* const> group,
                                            std::int64_t receivedTimeMs) {
    sqlite3* database = database_.get();
    // The reset comes before the check so that the statement is ready for its next use even when
    // the step failed; the status of the step is kept for the check.
    auto run = [&](Statement& statement, const char* what) {
        int status = sqlite3_step(statement.get());
        sqlite3_reset(statement.get());
        Check(database, status, what);
    };
    // BEGIN stands outside the try block: if it fails, no transaction was opened and there is
    // nothing to roll back.
    run(begin_, "BEGIN");
    std::vector<StoredCounts> counts(group.size());
    try {
        for (std::size_t index = 0; index < group.size(); ++index) {
            for (const Event& event : *group[index]) {
                Bind(event, receivedTimeMs);
                run(insert_, "INSERT");
                // A skipped insert changes 0 rows. An id repeated within the group is caught too:
                // batches {a, b} and {b, c} on an empty table give 2 accepted, then 1 accepted and
                // 1 duplicate.
                if (sqlite3_changes(database) == 1) {
                    ++counts[index].accepted;
                } else {
                    ++counts[index].duplicates;
                }
            }
        }
        run(commit_, "COMMIT");
    } catch (const StoreError&) {
        // The result is ignored because SQLite may already have rolled back by itself after some
        // errors, and the first error is the one to pass on.
        sqlite3_step(rollback_.get());
        sqlite3_reset(rollback_.get());
        throw;
    }
    return counts;
}

}  // namespace collector
