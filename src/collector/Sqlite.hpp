#pragma once

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace collector {

// Thrown for a SQLite call that failed; says which and SQLite's own words.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DatabaseCloser {
    void operator()(sqlite3* database) const { sqlite3_close(database); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Database OpenDatabase(const std::string& path, int flags);
Statement Prepare(sqlite3* database, const char* sql);
void Execute(sqlite3* database, const char* sql);
// Raises StoreError naming `what` when `status` is not one of SQLite's success codes.
void Check(sqlite3* database, int status, const char* what);

}  // namespace collector
