#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "collector/HttpClient.hpp"

namespace collector::testing {

// The real collector binary on a port the system picks, with a fresh folder of its own that
// outlives restarts and is removed with this object.
class CollectorProcess {
public:
    explicit CollectorProcess(std::vector<std::string> extraArguments = {});
    ~CollectorProcess();
    CollectorProcess(const CollectorProcess&) = delete;
    CollectorProcess& operator=(const CollectorProcess&) = delete;

    void Start();
    // SIGTERM, and the exit status it ended with (0 when it stopped cleanly).
    int Stop();
    void KillHard();

    std::uint16_t Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path Store() const { return folder_ / "store"; }
    std::string Log() const;
    std::string BuildKey() const;
    std::string AdminToken() const;
    // Rows of the events table, read from the SQLite file through a read-only connection.
    long long StoredRows() const;
    long long StoredRowsWithId(const std::string& id) const;
    std::set<std::string> StoredIds() const;

private:
    std::vector<std::string> extraArguments_;
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    int starts_ = 0;
};

using Headers = std::vector<std::pair<std::string, std::string>>;

HttpResponse Post(std::uint16_t port, const Headers& headers, std::string_view body,
                  std::string_view path = "/v1/events");
HttpResponse Get(std::uint16_t port, std::string_view path, const Headers& headers = {});

}  // namespace collector::testing
