/*
 * Turns a stage plan into a road of template copies. Initialize takes the plan from the session's
 * cache or has the generator base make one, then VisualizeLevel walks it slot by slot. The walk is
 * driven by shared state: groundPosition is the next free slot, curTurnDirection the way the road
 * runs, and CreateBlock fills the slot and moves both on. Turn points gather in turnPositions
 * along the way and go out through turnPointsBuilt at the end. The player's position and scale set
 * the origin and the block size, so they are read before the first block is placed.
 */
#include "level/LevelBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "level/LevelgenCodecs.hpp"
#include "platform/core/Engine.hpp"
#include "platform/data/SceneData.hpp"
#include "platform/services/Log.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace level {

namespace {
using levelgen::DIRECTIONS;
using levelgen::OBSTACLE_TYPES;

constexpr float kDegreesToRadians = 0.017453292F;
// Turn points and the player stand this many block heights above the road slots.
constexpr float kStandingHeight = 1.1F;

}  // namespace

// The equal bounds on obstaclePrefabs ask for exactly seven entries, one for each index
// SpawnObstacle accepts.
void LevelBuilder::Reflect(engine::TypeBuilder<LevelBuilder>& type) {
    type.Field("ground", &LevelBuilder::ground)
        .Field("player", &LevelBuilder::player)
        .Field("pan", &LevelBuilder::pan)
        .Field("groundAngle", &LevelBuilder::groundAngle)
        .Field("defaultAngle", &LevelBuilder::defaultAngle)
        .Field("obstaclePrefabs", &LevelBuilder::obstaclePrefabs,
               engine::Between(kObstacleKinds, kObstacleKinds))
        .Field("difficulty", &LevelBuilder::difficulty)
        .Field("movesToTurnMinMax", &LevelBuilder::movesToTurnMinMax)
        .Field("safeRoadStartEnd", &LevelBuilder::safeRoadStartEnd)
        .Field("closeDistance", &LevelBuilder::closeDistance, engine::AtLeast(0))
        .Field("panSize", &LevelBuilder::panSize, engine::AtLeast(0))
        .Field("twoOrFourDirections", &LevelBuilder::twoOrFourDirections)
        .Field("minimalDistanceBetweenObstacles", &LevelBuilder::minimalDistanceBetweenObstacles)
        .Field("obstaclesOnTheRoad", &LevelBuilder::obstaclesOnTheRoad)
        .Field("obstacleTypeFirstLevels", &LevelBuilder::obstacleTypeFirstLevels)
        .Field("obstacleOrder", &LevelBuilder::obstacleOrder)
        .Field("turnOffset", &LevelBuilder::turnOffset)
        .Operation("Initialize", &LevelBuilder::Initialize)
        .Operation("NextLevel", &LevelBuilder::NextLevel);
}

// Connects the generator base to the engine's preferences, log and random source; both adapters
// must exist before Bind, which is handed what they point to.
void LevelBuilder::Awake() {
    prefsReader_ = std::make_unique<EnginePrefsReader>(engine().prefs());
    generatorLog_ = std::make_unique<EngineGeneratorLog>(engine().log());
    Bind(*prefsReader_, *generatorLog_, engine().random());
}

void LevelBuilder::Start() {
    // Initialize is also registered as an operation of its own and does not make these two resets
    // itself.
    levelEndedSoon = false;
    logInt.clear();
    Initialize();
}

void LevelBuilder::Initialize() {
    // A defaultAngle of zero counts as not yet set. With groundAngle 45 the first call stores 45,
    // and later calls put groundAngle back to 45 before laying out the road.
    if (defaultAngle == 0.0F) {
        defaultAngle = groundAngle;
    } else {
        groundAngle = defaultAngle;
    }
    turnPositions.clear();
    GetPlayerInfo();

    session::ScenesSharedInfo* session = session::ScenesSharedInfo::instance.Get();
    if (session == nullptr) {
        engine().log().Error("LevelBuilder: no session object; the stage is generated uncached");
    }
    if (session != nullptr && session->GetLevel()) {
        LoadLevel();
        VisualizeLevel(false);
    } else {
        attempts_ = GenerateStage();
        VisualizeLevel(false);
        // Saving comes after the layout because obstacle kinds may still be drawn while blocks are
        // placed, and the session should receive the plan with them.
        SaveLevel();
    }
    // Every load of the level scene starts here, before any input is read: the run's input
    // mode reaches the reader and the runner on every stage and every replay.
    if (session != nullptr) {
        session->AssignInputType();
    }
    // Raised last, so listeners get the full list of points after the input mode has been
    // assigned.
    turnPointsBuilt.Raise(turnPositions);
}

void LevelBuilder::GetPlayerInfo() {
    if (!player) {
        engine().log().Error("No player object attached");
        return;
    }
    playerSize = player->transform().LocalScale();
    // Drops from the player's centre to the level of the road slots. A player at y 2.2 with a y
    // scale of 2 gives 2.2 - 1.1 * 2 = 0, and turn points add the same 2.2 back. Without a player
    // this is skipped and both fields keep their values.
    groundPosition = player->transform().Position() +
                     engine::Vector3(0.0F, -kStandingHeight * playerSize.y, 0.0F);
}

// Needs a session object that holds a level; Initialize checks both before calling.
void LevelBuilder::LoadLevel() {
    session::ScenesSharedInfo* session = session::ScenesSharedInfo::instance.Get();
    // The cache's lists themselves: obstacle kinds drawn during layout land in the cache too.
    turns = session->GetTurns();
    obstacles = session->GetObstacles();
    directions = session->GetDirections();
    obstacleTypes = session->GetObstacleTypes();
    levelEndedSoon = session->LevelEndedSoon();
    if (!turns || !obstacles || !directions || !obstacleTypes) {
        engine().log().Error("LevelBuilder: the cached plan of stage " +
                             std::to_string(session->GetStageNumber()) +
                             " is incomplete; laying out an empty road");
        // Just the missing lists are replaced, so that the layout can dereference all four. With
        // no turns the road is at most the safe end and the pan.
        turns = turns ? turns : std::make_shared<std::vector<int>>();
        obstacles = obstacles ? obstacles : std::make_shared<std::vector<int>>();
        directions = directions ? directions : std::make_shared<std::vector<DIRECTIONS>>();
        obstacleTypes =
            obstacleTypes ? obstacleTypes : std::make_shared<std::vector<OBSTACLE_TYPES>>();
    }
}

void LevelBuilder::SaveLevel() {
    if (session::ScenesSharedInfo* session = session::ScenesSharedInfo::instance.Get()) {
        session->SetLevel(turns, obstacles, directions, obstacleTypes, levelEndedSoon);
    }
}

// Entries of turns and obstacles are slot numbers counted from 0 along the road. With turns {4, 7}
// and obstacles {2, 5}, slots 2 and 5 get obstacles, 4 and 7 become turns and the rest are plain.
// The turns have to rise, since each one closes the stretch before it and takes a slot itself.
// With newLevel set, directions come from Turn() and kinds are picked in CreateBlock instead of
// here.
void LevelBuilder::VisualizeLevel(bool newLevel) {
    // An earlier layout leaves its last direction here, so each walk starts again from RIGHT.
    curTurnDirection = DIRECTIONS::RIGHT;
    std::size_t k = 0;
    int i = 0;
    const std::vector<int>& planObstacles = *obstacles;
    for (std::size_t j = 0; j < turns->size(); ++j) {
        const int turn = (*turns)[j];
        while (i < turn) {
            if (std::find(planObstacles.begin(), planObstacles.end(), i) != planObstacles.end()) {
                // Plans made slice by slice carry no kinds: each obstacle draws its own, which
                // joins the plan's list, so the cached stage is laid out the same next time.
                OBSTACLE_TYPES kind = OBSTACLE_TYPES::NONE;
                if (!newLevel) {
                    kind = k < obstacleTypes->size() ? (*obstacleTypes)[k]
                                                     : AddRandomObstacleType(true);
                }
                CreateBlock(true, false, kind, true);
                // k counts obstacles, not slots, and pairs them with obstacleTypes. The list
                // cannot be empty here because the search above found an entry, so size() - 1 does
                // not wrap.
                k = std::min(planObstacles.size() - 1, k + 1);
            } else {
                CreateBlock(false, false, OBSTACLE_TYPES::NONE, true);
            }
            ++i;
        }
        // CreateBlock looks up the direction after this turn by this number, so it is set first.
        currentTurnNumber = static_cast<int>(j);
        CreateBlock(false, true, OBSTACLE_TYPES::NONE, newLevel);
        i = turn + 1;
    }
    if (!levelEndedSoon) {
        CreateSafeRoadEnd();
    }
    CreatePan();
}

// Fills the current slot and steps to the next one. The block faces the old direction, while the
// step already follows the new one after a turn. newLevel matters for turn blocks alone, and the
// result is false just when Turn() reports failure. Without a ground template the slot stays
// empty, but its turn point and the step still count.
bool LevelBuilder::CreateBlock(bool blockIsMoving, bool turnAfterThisBlock, OBSTACLE_TYPES type,
                               bool newLevel) {
    const std::optional<float> heading = Heading(curTurnDirection);
    const float yaw = heading ? -*heading : 0.0F;
    engine::GameObject* block = nullptr;
    if (blockIsMoving) {
        // NONE leaves the choice to this method: first the plan's next kind by
        // currentObstacleNumber, then a random one once the list is used up.
        if (type != OBSTACLE_TYPES::NONE) {
            SpawnObstacle(type, yaw);
        } else if (currentObstacleNumber < static_cast<int>(obstacleTypes->size())) {
            SpawnObstacle((*obstacleTypes)[static_cast<std::size_t>(currentObstacleNumber)], yaw);
            ++currentObstacleNumber;
        } else {
            SpawnObstacle(AddRandomObstacleType(true), yaw);
        }
    } else if (ground) {
        block = engine::Instantiate(engine(), *ground, groundPosition,
                                    engine::FromEuler({0.0F, yaw, 0.0F}));
        if (block != nullptr) {
            block->transform().SetLocalScale(playerSize);
        }
    }

    bool turned = true;
    if (turnAfterThisBlock) {
        if (block != nullptr) {
            block->SetName("Turn " + std::to_string(turnPositions.size() + 1));
        }
        turnPositions.push_back(groundPosition +
                                engine::Vector3(0.0F, kStandingHeight * playerSize.y, 0.0F));
        if (newLevel) {
            turned = Turn();
        } else if (currentTurnNumber >= 0 &&
                   currentTurnNumber < static_cast<int>(directions->size())) {
            // The generated plan holds one direction per turn; if the number is out of range, the
            // road runs straight on.
            curTurnDirection = (*directions)[static_cast<std::size_t>(currentTurnNumber)];
        } else {
            engine().log().Warning("Can't set curTurnDirection " +
                                   std::to_string(currentTurnNumber));
        }
    }
    SetNewPosition();
    return turned;
}

// The enum value is the index into obstaclePrefabs, so the list must follow the enum's order. A
// kind without a template leaves a gap in the road, as CreateBlock steps on regardless. On a
// heading of 90 the caller passes -90: spikes are placed at -90, knives and rings at 90.
void LevelBuilder::SpawnObstacle(OBSTACLE_TYPES type, float angle) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kObstacleKinds || index >= static_cast<int>(obstaclePrefabs.size()) ||
        !obstaclePrefabs[static_cast<std::size_t>(index)]) {
        engine().log().Error("Can't spawn NONE obstacle");
        return;
    }
    // Knives and rings are modelled across the road, so they turn the other way.
    const bool crosswise = type == OBSTACLE_TYPES::KNIFES || type == OBSTACLE_TYPES::RING;
    engine::Instantiate(engine(), *obstaclePrefabs[static_cast<std::size_t>(index)], groundPosition,
                        engine::FromEuler({0.0F, crosswise ? -angle : angle, 0.0F}));
}

void LevelBuilder::CreateSafeRoadEnd() {
    for (int i = 0; i < safeRoadStartEnd.y; ++i) {
        CreateBlock(false, false, OBSTACLE_TYPES::NONE, true);
    }
}

void LevelBuilder::CreatePan() {
    const std::optional<float> heading = Heading(curTurnDirection);
    if (!heading) {
        engine().log().Error("LevelBuilder: the road ends without a direction; no pan is placed");
        return;
    }
    // groundPosition is already one step past the last block, so the pan's centre lies 2.5 steps
    // beyond that block. With a step of 2 along x and the last block at 10, the next slot is 12
    // and the pan goes to 15.
    const engine::Vector3 position = groundPosition + 1.5F * BlockStep(*heading);
    if (pan) {
        engine::Instantiate(engine(), *pan, position,
                            engine::FromEuler({0.0F, 180.0F - *heading, 0.0F}));
    }
    // The pan's point closes the list and is added even when there is no pan template.
    turnPositions.push_back(position + engine::Vector3(0.0F, kStandingHeight * playerSize.y, 0.0F));
}

void LevelBuilder::SetNewPosition() {
    // Without a direction the position stays put, and the next block would land in the same slot.
    if (const std::optional<float> heading = Heading(curTurnDirection)) {
        groundPosition += BlockStep(*heading);
    }
}

// Directions are quarter turns counted from groundAngle: at 45, RIGHT is 45, LEFT 135, RIGHT_DOWN
// -45 and LEFT_DOWN -135.
std::optional<float> LevelBuilder::Heading(DIRECTIONS direction) const {
    switch (direction) {
        case DIRECTIONS::RIGHT:
            return groundAngle;
        case DIRECTIONS::LEFT:
            return groundAngle + 90.0F;
        case DIRECTIONS::RIGHT_DOWN:
            return groundAngle - 90.0F;
        case DIRECTIONS::LEFT_DOWN:
            return groundAngle - 180.0F;
        case DIRECTIONS::NONE:
            break;
    }
    return std::nullopt;
}

engine::Vector3 LevelBuilder::BlockStep(float heading) const {
    const float radians = heading * kDegreesToRadians;
    // The step scales with the block's size on each axis and keeps the road level. For a size of
    // (2, 1, 3), heading 0 gives (2, 0, 0) and heading 90 about (0, 0, 3).
    return {playerSize.x * std::cos(radians), 0.0F, playerSize.z * std::sin(radians)};
}

// Like LevelFinish and Death, this just reloads the active scene; the session's cache then decides
// in Initialize whether a stored plan is used or a new one made.
void LevelBuilder::NextLevel() {
    StartSequence(ReloadScene());
}

// Nothing subscribes these to the player's finishEvent, so there is no listener to remove.
void LevelBuilder::LevelFinish() {
    StartSequence(ReloadScene());
}

void LevelBuilder::Death() {
    StartSequence(ReloadScene());
}

engine::Sequence LevelBuilder::ReloadScene() {
    engine().LoadScene(engine().ActiveScene()->BuildIndex());
    co_await engine::NextFrame{};
}

// Reads the plan through its four list pointers, so they must be set by the time this is called.
void LevelBuilder::DumpState(nlohmann::json& out) const {
    out["plan"] = {
        {"turns", *turns},
        {"obstacles", *obstacles},
        {"directions", engine::FieldCodec<std::vector<DIRECTIONS>>::Write(*directions)},
        {"obstacleTypes", engine::FieldCodec<std::vector<OBSTACLE_TYPES>>::Write(*obstacleTypes)},
        {"levelEndedSoon", levelEndedSoon}};
    out["turnPositions"] = engine::FieldCodec<std::vector<engine::Vector3>>::Write(turnPositions);
    out["closeDistance"] = closeDistance;
    out["groundAngle"] = groundAngle;
    out["levelLength"] = levelLength;
    out["obstaclesCount"] = obstaclesCount;
    out["maxObstacles"] = maxObstacles;
    out["attempts"] = attempts_;
}

}  // namespace level
