/*
 * Wraps the SQLite calls so that handles are released by their owners and failures surface as
 * StoreError. OpenDatabase gives the connection that Prepare and Execute work on, and both pass
 * their results through Check.
 */
#include "collector/Sqlite.hpp"

namespace collector {

void Check(sqlite3* database, int status, const char* what) {
    if (status != SQLITE_OK && status != SQLITE_DONE && status != SQLITE_ROW) {
        throw StoreError(std::string(what) + ": " + sqlite3_errmsg(database));
    }
}

Database OpenDatabase(const std::string& path, int flags) {
    sqlite3* raw = nullptr;
    int status = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // SQLite usually hands out a handle even when opening fails, so it is owned before the status
    // is checked and gets closed on the throw.
    Database database(raw);
    if (status != SQLITE_OK) {
        throw StoreError(path + ": " +
                         (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(status)));
    }
    sqlite3_extended_result_codes(raw, 1);
    return database;
}

Statement Prepare(sqlite3* database, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    Check(database, sqlite3_prepare_v3(database, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr),
          sql);
    return Statement(raw);
}

void Execute(sqlite3* database, const char* sql) {
    Check(database, sqlite3_exec(database, sql, nullptr, nullptr, nullptr), sql);
}

}  // namespace collector
