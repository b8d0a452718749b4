/*
 * Runs the level generator once on in-memory services and gathers its plan, computed limits and
 * log into one StageRun for the checks and reports.
 */
#include "StageRun.hpp"

#include <algorithm>

#include "levelgen/LevelGenerator.hpp"
#include "random/Random.hpp"

namespace roadplan {

// Compares whole lines: text must equal a line exactly, and part of a line does not match.
bool StageRun::LogContains(std::string_view text) const {
    return std::any_of(log.begin(), log.end(),
                       [text](const levelgen::LogLine& line) { return line.text == text; });
}

StageRun RunStage(const GeneratorSettings& settings, int level, int stage, std::uint64_t seed) {
    levelgen::MapPrefs prefs(level, stage);
    levelgen::RecordingLog log;
    engine::Random random(seed);
    levelgen::LevelGenerator generator(prefs, log, random);
    // The settings must be in place before GenerateStage, and the values below are read only after
    // it, because they are its results.
    ApplyTo(settings, generator);

    StageRun run;
    run.level = level;
    run.stage = stage;
    run.seed = seed;
    run.attempts = generator.GenerateStage();
    run.levelLength = generator.levelLength;
    run.obstaclesCount = generator.obstaclesCount;
    run.maxObstacles = generator.maxObstacles;
    run.closeDistance = generator.closeDistance;
    run.plan = generator.Plan();
    run.log = log.Lines();
    return run;
}

}  // namespace roadplan
