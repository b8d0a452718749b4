#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "GeneratorSettings.hpp"
#include "StageRun.hpp"

namespace roadplan {

// The whole run as one JSON object: limits, attempts, the plan, the road's cells and the log.
nlohmann::ordered_json RunToJson(const StageRun& run, const GeneratorSettings& settings);

// A short readable summary followed by the road drawn on the grid.
std::string RunSummary(const StageRun& run, const GeneratorSettings& settings,
                       const std::string& settingsSource);

}  // namespace roadplan
