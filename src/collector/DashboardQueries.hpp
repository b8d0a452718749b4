#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "collector/DashboardFilter.hpp"
#include "collector/Sqlite.hpp"

namespace collector {

// The figures the dashboard draws, from read-only connections of its own: each a prepared
// statement taking the filter's first and last millisecond and its build as parameters. The
// figures are read in four groups at once, each on its connection in a read transaction of its
// own, so a batch committed meanwhile may show in one group and not yet in another.
class DashboardQueries {
public:
    explicit DashboardQueries(const std::string& path);

    // Every figure for the filter as one JSON object (the README's "dashboard" section).
    std::string Read(const DashboardFilter& filter);

    // One connection with every statement, for one group of figures at a time.
    struct Reader {
        explicit Reader(const std::string& path);

        Database database;
        Statement builds;
        Statement daily;
        Statement sessionDays;
        Statement sessionBuckets;
        Statement lastDay;
        Statement returns;
        Statement players;
        Statement completions;
        Statement deaths;
        Statement offers;
        Statement ads;
        Statement errors;
    };

private:
    std::mutex mutex_;
    std::vector<Reader> readers_;
};

}  // namespace collector
