#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "levelgen/CellGrid.hpp"
#include "levelgen/Directions.hpp"
#include "levelgen/Last4Moves.hpp"
#include "levelgen/ObstacleTypes.hpp"
#include "levelgen/Services.hpp"
#include "levelgen/StagePlan.hpp"
#include "levelgen/Vector2Int.hpp"
#include "random/Random.hpp"

namespace levelgen {

// Generates the plan of one stage: the corner blocks, the heading after each corner, the obstacle
// blocks and their kinds. The level scene's builder component derives from this class, so the
// public fields are its scene settings and state under their scene-data names.
//
// Services come in through the constructor or Bind(). A generator that was never bound reads no
// preferences (every key absent), logs to stderr and draws from a generator of its own.
class LevelGenerator {
public:
    static constexpr int kBuildAttempts = 5;
    // Largest grid side the generator allocates (16 MiB of cells); beyond it cells are free.
    static constexpr std::int32_t kMaxGridSide = 4096;
    // Bound on the size of every integer setting, so that no sum of them can overflow.
    static constexpr std::int32_t kSettingLimit = 10000;

    LevelGenerator();
    LevelGenerator(const PrefsReader& prefs, GeneratorLog& log, engine::Random& random);
    LevelGenerator(const LevelGenerator&) = delete;
    LevelGenerator& operator=(const LevelGenerator&) = delete;
    virtual ~LevelGenerator();

    void Bind(const PrefsReader& prefs, GeneratorLog& log, engine::Random& random);

    // Grid algebra.
    static Vector2Int GetVector2FromDirection(DIRECTIONS direction);
    Vector2Int ChangeVector2IntDirection(Vector2Int dir) const;
    Vector2Int GetReverseDirection(Vector2Int dir) const;
    static DIRECTIONS DefaultTurn(DIRECTIONS current);

    // Logs an error for every setting that would break generation and replaces it with a safe
    // value. Returns true when nothing needed replacing.
    bool CheckSettings();

    // SetLevelLimits, then up to kBuildAttempts calls of BuildLevel, raising closeDistance after
    // every failure. Returns the number of attempts made; levelEndedSoon tells whether the last
    // one failed.
    int GenerateStage();

    // Turn path.
    void SetLevelLimits();
    bool BuildLevel();
    void CreateTurns();
    void AddPoints();
    bool Turn();
    DIRECTIONS RandomTurn(DIRECTIONS current);
    bool CheckDirection(DIRECTIONS direction);
    void ClearOversizedLists(int index);
    int CountLevelLength() const;
    int GetLevelLengthInBlocks() const;

    // Obstacles.
    void CreateObstacles();
    OBSTACLE_TYPES AddRandomObstacleType(bool spawn);
    OBSTACLE_TYPES GetTypeFromNumber(int number) const;
    // Size of the kind pool once every kind is unlocked. The level scene's builder answers with
    // the length of its template list; the default answers obstaclePrefabCount.
    virtual int ObstaclePrefabCount() const { return obstaclePrefabCount; }

    // The current lists themselves, not copies.
    StagePlan Plan() const;

    std::int32_t difficulty = 0;
    std::shared_ptr<std::vector<int>> turns = std::make_shared<std::vector<int>>();
    std::shared_ptr<std::vector<DIRECTIONS>> directions =
        std::make_shared<std::vector<DIRECTIONS>>();
    Vector2Int movesToTurnMinMax;
    Vector2Int safeRoadStartEnd;
    DIRECTIONS curTurnDirection = DIRECTIONS::RIGHT;
    CellGrid points;
    Vector2Int prevPoint;
    std::int32_t currentTurnNumber = 0;
    std::vector<Vector2Int> logInt;
    Last4Moves lastFourMoves;
    std::int32_t closeDistance = 0;
    std::int32_t panSize = 0;
    bool twoOrFourDirections = false;
    std::int32_t levelLength = 0;
    std::int32_t obstaclesCount = 0;
    std::int32_t maxObstacles = 0;
    bool levelEndedSoon = false;

    std::shared_ptr<std::vector<int>> obstacles = std::make_shared<std::vector<int>>();
    std::int32_t minimalDistanceBetweenObstacles = 0;
    std::int32_t obstaclesOnTheRoad = 0;
    std::int32_t obstaclePrefabCount = 0;
    std::vector<std::int32_t> obstacleTypeFirstLevels;
    std::shared_ptr<std::vector<OBSTACLE_TYPES>> obstacleTypes =
        std::make_shared<std::vector<OBSTACLE_TYPES>>();
    std::vector<OBSTACLE_TYPES> obstacleOrder;
    std::int32_t turnOffset = 0;

private:
    void DrawLengthAndObstacleCount(int level);
    void ResetGrid();
    // Turns ascend: CheckSettings keeps every gap at least 1.
    bool IsTurn(int block) const { return std::binary_search(turns->begin(), turns->end(), block); }
    void PlaceObstaclesPerSegment(int firstFreeBlock);
    void PlaceObstaclesPerSlice(int firstFreeBlock);
    OBSTACLE_TYPES DrawSegmentKind(bool previousSegmentHasRing);
    void LogObstacles() const;

    const PrefsReader* prefsReader;
    GeneratorLog* generatorLog;
    engine::Random* rng;
};

}  // namespace levelgen
