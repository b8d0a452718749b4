#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/services/Log.hpp"

namespace engine {

// 32 lowercase hex digits of 128 bits from the system's entropy source. Never the engine's seeded
// generator: drawing from that would change every replay and dump.
std::string RandomId();

// Who this install is and how many sessions it has begun, this one included.
struct AnalyticsInstall {
    std::string id;
    std::int64_t sessionNumber = 1;
};

// Reads the install's file in `folder`, counts this session and writes it back. A missing file
// is a first start; an unreadable or malformed one is logged and started afresh.
AnalyticsInstall BeginInstallSession(const std::filesystem::path& folder, Log& log);

// An install of a run that keeps nothing on disk: new every time.
AnalyticsInstall TransientInstall();

inline constexpr std::string_view kInstallFileName = "analytics-install.json";

}  // namespace engine
