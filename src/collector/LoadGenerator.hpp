#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace collector {

struct LoadSettings {
    std::uint16_t port = 8787;
    std::string key;
    // Events per second over all connections; 0 sends each batch as soon as the last is answered.
    double rate = 50000.0;
    double seconds = 10.0;
    int connections = 32;
    int installs = 5000;
    int batchSize = 50;
    bool gzip = false;
    std::uint64_t seed = 1;
};

struct LoadFigures {
    double seconds = 0.0;
    std::int64_t requests = 0;
    std::int64_t accepted = 0;
    std::int64_t duplicates = 0;
    // Answers other than 200 by status, and failed connections as status 0.
    std::map<int, std::int64_t> errors;
    // From when each batch was due to be sent, so a slow answer also counts against the
    // batches that waited behind it.
    double p50Ms = 0.0;
    double p99Ms = 0.0;
    double maxMs = 0.0;
};

// Many virtual installs, each playing sessions whose events go out in batches over a few
// kept-alive connections, at a set rate.
LoadFigures RunLoad(const LoadSettings& settings);

}  // namespace collector
