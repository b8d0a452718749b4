/*
 * Derives the limits of a stage from the stored level and then repeats the build until an attempt
 * succeeds or the attempts run out. GenerateStage sets the limits once, so all attempts share the
 * same length and obstacle count, while closeDistance grows between them. CheckSettings repairs
 * the scene settings in place and has to run before anything relies on their ranges. The grid
 * helpers translate headings into steps of one cell. Preferences, log and random numbers are
 * reached through pointers that start at shared defaults and can be rebound.
 */
#include "levelgen/LevelGenerator.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

namespace levelgen {

namespace {

// Stand-ins for a generator that was never bound to the engine's services.
class AbsentPrefs final : public PrefsReader {
public:
    // With each key absent, SetLevelLimits reads level 0, warns, and goes on with level 1 and
    // stage 0.
    int GetInt(std::string_view, int fallback) const override { return fallback; }
};

class StderrLog final : public GeneratorLog {
public:
    void Info(std::string_view text) override { std::cerr << "info: " << text << '\n'; }
    void Warning(std::string_view text) override { std::cerr << "warning: " << text << '\n'; }
    void Error(std::string_view text) override { std::cerr << "error: " << text << '\n'; }
};

const PrefsReader& UnboundPrefs() {
    static const AbsentPrefs prefs;
    return prefs;
}

GeneratorLog& UnboundLog() {
    static StderrLog log;
    return log;
}

// One random source serves all unbound generators, so the draws of one move the sequence of the
// others.
engine::Random& UnboundRandom() {
    static engine::Random random;
    return random;
}

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(float value) {
    // nearbyint follows the current rounding mode, which is to nearest even by default: 4.5 gives
    // 4 and 5.5 gives 6.
    return static_cast<int>(std::nearbyint(value));
}

std::string PairText(Vector2Int pair) {
    std::string text(1, '(');
    text += std::to_string(pair.x);
    text += ", ";
    text += std::to_string(pair.y);
    text += ')';
    return text;
}

}  // namespace

LevelGenerator::LevelGenerator()
    : prefsReader(&UnboundPrefs()), generatorLog(&UnboundLog()), rng(&UnboundRandom()) {}

// Only the addresses are kept, so the three services must outlive the generator or be replaced
// through Bind first.
LevelGenerator::LevelGenerator(const PrefsReader& prefs, GeneratorLog& log, engine::Random& random)
    : prefsReader(&prefs), generatorLog(&log), rng(&random) {}

LevelGenerator::~LevelGenerator() = default;

void LevelGenerator::Bind(const PrefsReader& prefs, GeneratorLog& log, engine::Random& random) {
    prefsReader = &prefs;
    generatorLog = &log;
    rng = &random;
}

// Opposite headings give opposite steps, such as (0, 1) for RIGHT and (0, -1) for LEFT_DOWN. NONE
// gives no movement.
Vector2Int LevelGenerator::GetVector2FromDirection(DIRECTIONS direction) {
    switch (direction) {
        case DIRECTIONS::RIGHT:
            return {0, 1};
        case DIRECTIONS::LEFT:
            return {-1, 0};
        case DIRECTIONS::LEFT_DOWN:
            return {0, -1};
        case DIRECTIONS::RIGHT_DOWN:
            return {1, 0};
        default:
            return {0, 0};
    }
}

// Makes a quarter turn, always the same way round: (0, 1), (1, 0), (0, -1), (-1, 0) and back to
// (0, 1). The argument must be a unit step along one axis, because the first matching component
// decides the result; a zero step logs an error and comes back as zero.
Vector2Int LevelGenerator::ChangeVector2IntDirection(Vector2Int dir) const {
    if (dir.y == 1) {
        return {1, 0};
    }
    if (dir.x == 1) {
        return {0, -1};
    }
    if (dir.y == -1) {
        return {-1, 0};
    }
    if (dir.x == -1) {
        return {0, 1};
    }
    generatorLog->Error("Can't find next direction");
    return {0, 0};
}

Vector2Int LevelGenerator::GetReverseDirection(Vector2Int dir) const {
    if (dir.y == 1) {
        return {0, -1};
    }
    if (dir.x == 1) {
        return {-1, 0};
    }
    if (dir.y == -1) {
        return {0, 1};
    }
    if (dir.x == -1) {
        return {1, 0};
    }
    generatorLog->Error("Can't find next direction");
    return {0, 0};
}

// Alternating between RIGHT and LEFT builds a staircase that only moves towards larger y and
// smaller x, so it cannot meet itself. The two downward headings have no default turn and give
// NONE.
DIRECTIONS LevelGenerator::DefaultTurn(DIRECTIONS current) {
    switch (current) {
        case DIRECTIONS::LEFT:
            return DIRECTIONS::RIGHT;
        case DIRECTIONS::RIGHT:
            return DIRECTIONS::LEFT;
        default:
            return DIRECTIONS::NONE;
    }
}

bool LevelGenerator::CheckSettings() {
    bool valid = true;
    // The text in `why` is complete before the field is overwritten, so the log shows the rejected
    // value next to its replacement.
    const auto replace = [&](std::int32_t& field, std::int32_t value, const std::string& why) {
        generatorLog->Error("LevelBuilder: " + why + "; using " + std::to_string(value));
        field = value;
        valid = false;
    };
    const auto bound = [&](std::int32_t& field, const char* name) {
        if (field > kSettingLimit || field < -kSettingLimit) {
            replace(field, std::clamp(field, -kSettingLimit, kSettingLimit),
                    std::string(name) + " = " + std::to_string(field) + " is beyond +-" +
                        std::to_string(kSettingLimit));
        }
    };
    // The size bounds come first so that the checks below, which add 1 to a setting, work on small
    // numbers.
    bound(difficulty, "difficulty");
    bound(movesToTurnMinMax.x, "movesToTurnMinMax.x");
    bound(movesToTurnMinMax.y, "movesToTurnMinMax.y");
    bound(safeRoadStartEnd.x, "safeRoadStartEnd.x");
    bound(safeRoadStartEnd.y, "safeRoadStartEnd.y");
    bound(closeDistance, "closeDistance");
    bound(panSize, "panSize");
    bound(minimalDistanceBetweenObstacles, "minimalDistanceBetweenObstacles");
    bound(turnOffset, "turnOffset");
    bound(obstaclePrefabCount, "obstaclePrefabCount");

    if (movesToTurnMinMax.x < 1) {
        replace(movesToTurnMinMax.x, 1,
                "movesToTurnMinMax " + PairText(movesToTurnMinMax) + " has x below 1");
    }
    // Compares with the x repaired above, so the order matters: (0, 1) first becomes (1, 1) and
    // then (1, 2), with one error logged for each step.
    if (movesToTurnMinMax.y <= movesToTurnMinMax.x) {
        replace(movesToTurnMinMax.y, movesToTurnMinMax.x + 1,
                "movesToTurnMinMax " + PairText(movesToTurnMinMax) + " has y not above x");
    }
    if (safeRoadStartEnd.y < 0) {
        replace(safeRoadStartEnd.y, 0,
                "safeRoadStartEnd " + PairText(safeRoadStartEnd) + " has a negative y");
    }
    // A negative clearance shortens the look-ahead below the next segment: the road could cross
    // itself.
    if (closeDistance < 0) {
        replace(closeDistance, 0,
                "closeDistance " + std::to_string(closeDistance) + " is negative");
    }
    if (panSize < 0) {
        replace(panSize, 0, "panSize " + std::to_string(panSize) + " is negative");
    }
    // Difficulty is the divisor of the road length when obstacles are placed per slice; the
    // per-segment mode does not divide by it.
    if (obstaclesOnTheRoad == 0 && difficulty < 1) {
        replace(difficulty, 1,
                "difficulty " + std::to_string(difficulty) +
                    " is below 1, the number of road slices with obstaclesOnTheRoad 0");
    }
    return valid;
}

// An attempt that fails is logged and raises closeDistance, the last one included, and this loop
// does not lower it again. A result of kBuildAttempts can therefore mean success or failure on the
// final try, which is why levelEndedSoon has to be consulted.
int LevelGenerator::GenerateStage() {
    SetLevelLimits();
    for (int attempt = 1;; ++attempt) {
        if (BuildLevel()) {
            return attempt;
        }
        generatorLog->Info("Another build try");
        ++closeDistance;
        if (attempt == kBuildAttempts) {
            return attempt;
        }
    }
}

// The length is three times log2 of the level, rounded. Level 10 gives log2(1000), about 9.97, so
// levelLength is 10 and the obstacle count is drawn between 11 and 15.
void LevelGenerator::DrawLengthAndObstacleCount(int level) {
    const float cube = std::pow(static_cast<float>(level), 3.0F);
    levelLength = RoundHalfEven(std::log2(cube));
    obstaclesCount = RoundHalfEven(
        rng->Float(static_cast<float>(levelLength + 1), 1.5F * static_cast<float>(levelLength)));
}

void LevelGenerator::SetLevelLimits() {
    int level = prefsReader->GetInt("Level", 0);
    const int stage = prefsReader->GetInt("Stage", 0);
    if (level < 1) {
        // log2 of a cube that is not positive has no integer value.
        generatorLog->Warning("SetLevelLimits: level " + std::to_string(level) +
                              " is below 1; using the limits of level 1");
        // Only the local copy is raised; the stored preference stays as it was, and the stage read
        // above still selects a case below.
        level = 1;
    }

    maxObstacles = 1;
    DrawLengthAndObstacleCount(level);
    // The first three stages of level 1 have fixed limits that overwrite the drawn ones. Other
    // stages keep the formula, whose length is 0 because log2(1) is 0.
    if (level == 1) {
        switch (stage) {
            case 1:
                levelLength = 2;
                obstaclesCount = 0;
                break;
            case 2:
                levelLength = 1;
                obstaclesCount = 1;
                break;
            case 3:
                levelLength = 2;
                obstaclesCount = 2;
                break;
            default:
                break;
        }
    }
    // Levels 1 to 10 keep the limit of 1 set above, 11 to 30 get 2, and higher levels get 3.
    if (level >= 11 && level <= 30) {
        maxObstacles = 2;
    } else if (level >= 31) {
        maxObstacles = 3;
    }
    // The length comes out the same, since it depends on the level alone, but the obstacle count
    // is drawn afresh. Dropping this call would change the sequence of random draws for these
    // levels.
    if (level >= 15) {
        DrawLengthAndObstacleCount(level);
    }
}

int LevelGenerator::CountLevelLength() const {
    if (turns->empty()) {
        generatorLog->Warning("CountLevelLength: the stage has no turns yet; counting 0");
        return 0;
    }
    // Turns hold ascending block numbers, so the last corner marks the length of the road up to
    // there.
    return turns->back();
}

// Adds the straight end after the last corner; without turns the result is just that straight end.
int LevelGenerator::GetLevelLengthInBlocks() const {
    return CountLevelLength() + safeRoadStartEnd.y;
}

StagePlan LevelGenerator::Plan() const {
    return StagePlan{turns, obstacles, directions, obstacleTypes, levelEndedSoon};
}

}  // namespace levelgen
