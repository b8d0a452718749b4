#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "collector/Sqlite.hpp"

namespace collector {

struct FunnelStep {
    std::int64_t level = 0;
    std::int64_t installs = 0;
};

struct Summary {
    std::map<std::string, std::int64_t> eventsByType;
    std::int64_t players = 0;
    std::int64_t sessions = 0;
    // Level 1: every install seen; level L: the installs that completed level L - 1, for the
    // levels someone completed.
    std::vector<FunnelStep> funnel;
};

// Reads the store through a read-only connection of its own, so a summary never holds up the
// writer; each query is one prepared statement.
class SummaryQueries {
public:
    explicit SummaryQueries(const std::string& path);

    Summary Read();

private:
    std::mutex mutex_;
    Database database_;
    Statement byType_;
    Statement players_;
    Statement sessions_;
    Statement completions_;
};

std::string SummaryJson(const Summary& summary);

}  // namespace collector
