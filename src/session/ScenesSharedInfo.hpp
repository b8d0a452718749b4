#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levelgen/StagePlan.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"
#include "session/InputTypes.hpp"
#include "session/LevelParts.hpp"

namespace session {

// The one session object of a run: persisted progress, the plan cache of the current level, and
// the counters of the current stage run. It lives in the menu scene, keeps itself across loads,
// and every other part of the game reaches it through `instance`.
class ScenesSharedInfo : public engine::Component {
public:
    template <class T>
    using Slots = std::optional<std::vector<std::shared_ptr<std::vector<T>>>>;

    static inline engine::Ref<ScenesSharedInfo> instance;
    // The level counter stops here instead of overflowing; a stored level above it is read as it.
    static constexpr int kLargestLevel = std::numeric_limits<int>::max();

    InputTypes inputType = InputTypes::SWIPE;
    int difficulty = 0;
    int menuSceneNumber = 0;
    int levelSceneNumber = 1;
    Slots<int> turns;
    Slots<int> obstacles;
    Slots<levelgen::DIRECTIONS> directions;
    bool levelEndedSoon = false;
    bool levelLoaded = false;
    int stageNumber = 1;
    Slots<levelgen::OBSTACLE_TYPES> obstacleTypes;
    // The parts of the loaded level scene the session drives: the lose screen registers when it
    // starts, the runner and the input reader when they wake, before the level is built.
    Registered<LoseScreenControls> loseScreen;
    Registered<RunnerControls> runner;
    Registered<InputModeControls> inputReader;
    bool dead = false;
    int stageCount = 1;
    float timeToLoadNextLevel = 0.0F;
    // Deaths since the last finished stage: they earn the skip and pace the replay ads.
    int deathCount = 0;
    // Deaths since the level's first stage began: the score of its completion.
    int levelDeathCount = 0;
    float startTime = 0.0F;
    int lastLevelColorChanged = 0;
    int lastColorNumber = 0;
    int firstLevelInTheSession = 0;
    int losesInTheRow = 0;
    int losesInTheRowToShowInterstitial = 1;
    int levelIntervalToShowIterstitial = 0;
    int losesToSkipLevel = 0;
    bool skip = false;

    static void Reflect(engine::TypeBuilder<ScenesSharedInfo>& type);

    // The singleton rule: the first session object keeps itself; a later copy removes itself.
    void Awake() override;

    void SetLevel(std::shared_ptr<std::vector<int>> planTurns,
                  std::shared_ptr<std::vector<int>> planObstacles,
                  std::shared_ptr<std::vector<levelgen::DIRECTIONS>> planDirections,
                  std::shared_ptr<std::vector<levelgen::OBSTACLE_TYPES>> planObstacleTypes,
                  bool endedSoon);
    bool GetLevel() const { return levelLoaded; }
    std::shared_ptr<std::vector<int>> GetTurns() const;
    std::shared_ptr<std::vector<int>> GetObstacles() const;
    std::shared_ptr<std::vector<levelgen::DIRECTIONS>> GetDirections() const;
    std::shared_ptr<std::vector<levelgen::OBSTACLE_TYPES>> GetObstacleTypes() const;
    int GetStageNumber() const { return stageNumber; }
    int GetDifficulty() const;

    // The mode also goes with every later analytics event.
    void InputType(InputTypes type);
    // Hands the run's input mode to the level's input reader and runner.
    void AssignInputType();
    bool LevelEndedSoon() const { return levelEndedSoon; }
    int LastLevelColorChanged() const { return lastLevelColorChanged; }
    void LastLevelColorChanged(int level) { lastLevelColorChanged = level; }
    int LastColorNumber() const { return lastColorNumber; }
    void LastColorNumber(int number) { lastColorNumber = number; }
    int FirstLevelInTheSession() const { return firstLevelInTheSession; }
    void FirstLevelInTheSession(int level) { firstLevelInTheSession = level; }

    // Stage outcomes and the scene loads they lead to.
    void Finish(bool skipped);
    void Death();
    void Respawn();
    void ReloadLevel();
    void ResetAllProgress(int level);
    void ResetFirstInterstitial();
    void LoadLevel();
    void LoadNextLevel();
    void LoadMenu();
    // The back button in a level: what the stage was waiting for (the lose screen after a
    // death, the load of the next stage) is dropped, and the menu loads.
    void LeaveLevel();

    static std::string NumberWithZeros(int number, int length);
    void ClearLevelInfo();

    void DumpState(nlohmann::json& out) const override;

private:
    void FirstGame();
    void AddDeath();
    void ActivateLoseScreen();
    void DeactivateLoseScreen();
    float Now() const;
    // A stage load is on its way: the visit being left can neither finish nor die any more.
    bool leaving_ = false;
    // Both run on the session object, so they finish across the loads they start.
    engine::Sequence WaitForLevelLoading(float offset);
    engine::Sequence WaitForMenuLoading();
    template <class T>
    std::shared_ptr<std::vector<T>> Slot(const Slots<T>& cache, const char* missingLine) const;
};

}  // namespace session
