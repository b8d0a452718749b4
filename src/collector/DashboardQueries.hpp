#pragma once

#include <mutex>
#include <string>

#include "collector/DashboardFilter.hpp"
#include "collector/Sqlite.hpp"

namespace collector {

// The figures the dashboard draws, from a read-only connection of its own: each a prepared
// statement taking the filter's first and last millisecond and its build as parameters.
class DashboardQueries {
public:
    explicit DashboardQueries(const std::string& path);

    // Every figure for the filter as one JSON object (the README's "dashboard" section).
    std::string Read(const DashboardFilter& filter);

private:
    std::mutex mutex_;
    Database database_;
    Statement builds_;
    Statement daily_;
    Statement sessionDays_;
    Statement sessionBuckets_;
    Statement lastDay_;
    Statement returns_;
    Statement players_;
    Statement completions_;
    Statement deaths_;
    Statement offers_;
    Statement ads_;
    Statement errors_;
};

}  // namespace collector
