#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "GeneratorSettings.hpp"

namespace roadplan {

// Plan i of a check is level 1 + i % 200, stage 1 + (i / 200) % 3, seed firstSeed + i.
struct CheckedPlan {
    int level;
    int stage;
    std::uint64_t seed;
};
CheckedPlan NthCheckedPlan(int index, std::uint64_t firstSeed);

// Generates `plans` plans, verifies each and prints the counts, the first violating plans as
// commands that replay them (`replayArguments` carries the settings) and "violations: V" last.
// Returns the number of violations.
int RunCheck(int plans, std::uint64_t firstSeed, const GeneratorSettings& settings,
             const std::string& replayArguments, std::ostream& out);

}  // namespace roadplan
