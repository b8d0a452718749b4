/*
 * Runs a collector executable as a child process on a temporary folder and reads its state from
 * outside, through its log, its key files and its SQLite store. The constructor makes the folder
 * and calls Start, which forks, execs and waits until the log names the port. Stop and KillHard
 * end and reap the child and set pid_ to -1; after either one, Start can run it again on the same
 * store. Post and Get talk to whatever port they are given.
 */
#include "CollectorProcess.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace collector::testing {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A missing database file counts as 0 rows, so a test may ask before anything was stored. `rows`
// stays at -1 until a result row arrives, which turns a failed prepare or step into an exception.
// A non-null `value` is bound to ?1.
long long CountRows(const std::filesystem::path& database, const char* sql,
                    const std::string* value) {
    if (!std::filesystem::exists(database)) {
        return 0;
    }
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and that handle must be
        // closed too.
        sqlite3_close(connection);
        throw std::runtime_error("cannot open " + database.string());
    }
    sqlite3_stmt* statement = nullptr;
    long long rows = -1;
    if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) == SQLITE_OK) {
        if (value != nullptr) {
            sqlite3_bind_text(statement, 1, value->c_str(), -1, SQLITE_TRANSIENT);
        }
        if (sqlite3_step(statement) == SQLITE_ROW) {
            rows = sqlite3_column_int64(statement, 0);
        }
    }
    // The statement goes first, because sqlite3_close refuses a connection with unfinalized
    // statements; finalizing null does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    if (rows < 0) {
        throw std::runtime_error(std::string("cannot count rows: ") + sql);
    }
    return rows;
}

}  // namespace

CollectorProcess::CollectorProcess(std::vector<std::string> extraArguments)
    : extraArguments_(std::move(extraArguments)) {
    // mkdtemp writes the chosen name over the six X characters, hence a mutable string.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "collector-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    folder_ = pattern;
    Start();
}

CollectorProcess::~CollectorProcess() {
    // After Stop or KillHard pid_ is -1, and kill with -1 would signal every process this user may
    // signal.
    if (pid_ > 0) {
        KillHard();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void CollectorProcess::Start() {
    // A new number for each start keeps the wait below from finding the port line of an earlier
    // run.
    auto logPath = folder_ / ("collector-" + std::to_string(++starts_) + ".log");
    std::vector<std::string> arguments = {COLLECTOR_EXECUTABLE, "--dir", Store().string(), "--port",
                                          "0"};
    arguments.insert(arguments.end(), extraArguments_.begin(), extraArguments_.end());
    pid_ = ::fork();
    if (pid_ == 0) {
        int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(log, STDERR_FILENO);
        // execv wants a null-terminated array of mutable pointers; these point into the child's
        // own copy of `arguments`.
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    const std::string listening = "listening on http://127.0.0.1:";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string log = ReadFile(logPath);
        if (auto found = log.find(listening); found != std::string::npos) {
            port_ = static_cast<std::uint16_t>(std::stoi(log.substr(found + listening.size())));
            return;
        }
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the child runs. A match means it has ended and been
        // reaped, so its pid must not be signalled again.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("the collector ended before listening:\n" + log);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("the collector did not start listening within 30 s");
}

int CollectorProcess::Stop() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // A death by signal is reported as a shell does: signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void CollectorProcess::KillHard() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::string CollectorProcess::Log() const {
    return ReadFile(folder_ / ("collector-" + std::to_string(starts_) + ".log"));
}

std::string CollectorProcess::BuildKey() const {
    std::istringstream keys(ReadFile(Store() / "build-keys"));
    std::string key;
    keys >> key;
    return key;
}

std::string CollectorProcess::AdminToken() const {
    std::istringstream token(ReadFile(Store() / "admin-token"));
    std::string line;
    std::getline(token, line);
    return line;
}

long long CollectorProcess::StoredRows() const {
    return CountRows(Store() / "events.sqlite", "SELECT COUNT(*) FROM events", nullptr);
}

long long CollectorProcess::StoredRowsWithId(const std::string& id) const {
    return CountRows(Store() / "events.sqlite", "SELECT COUNT(*) FROM events WHERE id = ?1", &id);
}

// Unlike the row counts, this throws when the database file does not exist yet, since a read-only
// open does not create it. A failed prepare leaves `statement` null and gives an empty set.
std::set<std::string> CollectorProcess::StoredIds() const {
    std::set<std::string> ids;
    sqlite3* connection = nullptr;
    auto path = Store() / "events.sqlite";
    if (sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(connection);
        throw std::runtime_error("cannot open " + path.string());
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection, "SELECT id FROM events", -1, &statement, nullptr);
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        ids.insert(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return ids;
}

HttpResponse Post(std::uint16_t port, const Headers& headers, std::string_view body,
                  std::string_view path) {
    HttpConnection connection(port);
    return connection.Exchange(HttpRequest("POST", path, headers, body));
}

HttpResponse Get(std::uint16_t port, std::string_view path, const Headers& headers) {
    HttpConnection connection(port);
    return connection.Exchange(HttpRequest("GET", path, headers, ""));
}

}  // namespace collector::testing
