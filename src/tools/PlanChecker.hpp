#pragma once

#include <string>
#include <vector>

#include "GeneratorSettings.hpp"
#include "StageRun.hpp"

namespace roadplan {

// Every promise of a generated plan that does not hold, one readable line each.
std::vector<std::string> FindViolations(const StageRun& run, const GeneratorSettings& settings);

// The kinds a level may draw: the first n of obstacleOrder, n as the generator counts it.
std::vector<levelgen::OBSTACLE_TYPES> KindPool(const GeneratorSettings& settings, int level);

}  // namespace roadplan
