#pragma once

#include <cstdint>
#include <vector>

#include "GeneratorSettings.hpp"
#include "levelgen/MemoryServices.hpp"
#include "levelgen/StagePlan.hpp"

namespace roadplan {

// One stage generated the way the level scene does it, with what the generator computed and
// logged on the way.
struct StageRun {
    int level = 1;
    int stage = 1;
    std::uint64_t seed = 0;
    int attempts = 0;
    int levelLength = 0;
    int obstaclesCount = 0;
    int maxObstacles = 0;
    int closeDistance = 0;  // after the attempts
    levelgen::StagePlan plan;
    std::vector<levelgen::LogLine> log;

    bool LogContains(std::string_view text) const;
};

StageRun RunStage(const GeneratorSettings& settings, int level, int stage, std::uint64_t seed);

}  // namespace roadplan
