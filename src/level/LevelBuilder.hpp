#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "level/EngineGeneratorServices.hpp"
#include "levelgen/LevelGenerator.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/data/Template.hpp"

namespace level {

// Lays out the road of the current stage at the start of the level scene: the plan comes from
// the session's cache or is generated (the generator is this component's base), then every
// block, obstacle and the pan are copied from templates, and the turn points are announced.
class LevelBuilder : public engine::Component, public levelgen::LevelGenerator {
public:
    static constexpr int kObstacleKinds = 7;

    engine::TemplateRef ground;
    engine::Ref<engine::GameObject> player;
    engine::TemplateRef pan;
    engine::Vector3 playerSize{1.0F};
    engine::Vector3 groundPosition{0.0F};
    float groundAngle = 0.0F;
    float defaultAngle = 0.0F;
    std::vector<engine::TemplateRef> obstaclePrefabs;
    std::vector<engine::Vector3> turnPositions;
    int currentObstacleNumber = 0;
    // Raised at start once the stage is laid out, with its turn points; the runner on `player`
    // listens (it names itself `player` when the scene data names none).
    engine::Event<const std::vector<engine::Vector3>&> turnPointsBuilt;

    static void Reflect(engine::TypeBuilder<LevelBuilder>& type);

    void Awake() override;
    void Start() override;

    void Initialize();
    void GetPlayerInfo();
    void LoadLevel();
    void SaveLevel();
    void VisualizeLevel(bool newLevel);
    bool CreateBlock(bool blockIsMoving, bool turnAfterThisBlock, levelgen::OBSTACLE_TYPES type,
                     bool newLevel);
    void SpawnObstacle(levelgen::OBSTACLE_TYPES type, float angle);
    void CreateSafeRoadEnd();
    void CreatePan();
    void SetNewPosition();

    void NextLevel();
    void LevelFinish();
    void Death();
    engine::Sequence ReloadScene();

    int ObstaclePrefabCount() const override { return static_cast<int>(obstaclePrefabs.size()); }
    int BuildAttempts() const { return attempts_; }

    // Heading of a road direction in degrees, and the world step of one block along it.
    std::optional<float> Heading(levelgen::DIRECTIONS direction) const;
    engine::Vector3 BlockStep(float heading) const;

    void DumpState(nlohmann::json& out) const override;

private:
    std::unique_ptr<EnginePrefsReader> prefsReader_;
    std::unique_ptr<EngineGeneratorLog> generatorLog_;
    int attempts_ = 0;
};

}  // namespace level
