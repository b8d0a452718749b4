#pragma once

#include <string_view>

namespace collector {

// One line to stderr per call, whole even when threads log at once.
void LogInfo(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);

}  // namespace collector
