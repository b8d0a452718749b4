#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace collector::testing {

constexpr const char* kInstall = "0123456789abcdef0123456789abcdef";
constexpr const char* kSession = "fedcba9876543210fedcba9876543210";

// A valid event of `type` with a fresh id, as the game sends it.
nlohmann::json ValidEvent(const std::string& type = "design", const std::string& install = kInstall,
                          const std::string& session = kSession);
std::string ArrayBody(const std::vector<nlohmann::json>& events);
std::string LinesBody(const std::vector<nlohmann::json>& events);
// `count` valid design events of one install and session.
std::vector<nlohmann::json> DesignEvents(int count, const std::string& install = kInstall);

}  // namespace collector::testing
