/*
 * Keeps the game's progress while scenes come and go: level, stage, death counts and the plan
 * cached for each stage. The level is stored in Prefs; the current stage is held in stageNumber.
 * Wins, restarts and resets end in WaitForLevelLoading, which raises leaving_ so that late wins
 * and deaths from the visit being left are ignored. The dead flag makes repeated hits count as one
 * death and decides whether the delayed lose screen may still open.
 */
#include "session/ScenesSharedInfo.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/MyAdsScript.hpp"
#include "platform/core/Engine.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"

namespace session {

namespace {
// The lose screen waits for the death splash.
constexpr float kLoseScreenDelay = 0.75F;
}  // namespace

void ScenesSharedInfo::Reflect(engine::TypeBuilder<ScenesSharedInfo>& type) {
    type.Field("inputType", &ScenesSharedInfo::inputType)
        .Field("difficulty", &ScenesSharedInfo::difficulty)
        .Field("menuSceneNumber", &ScenesSharedInfo::menuSceneNumber, engine::AtLeast(0))
        .Field("levelSceneNumber", &ScenesSharedInfo::levelSceneNumber, engine::AtLeast(0))
        .Field("stageCount", &ScenesSharedInfo::stageCount, engine::AtLeast(1))
        .Field("timeToLoadNextLevel", &ScenesSharedInfo::timeToLoadNextLevel, engine::AtLeast(0))
        .Field("losesInTheRowToShowInterstitial",
               &ScenesSharedInfo::losesInTheRowToShowInterstitial, engine::AtLeast(1))
        .Field("levelIntervalToShowIterstitial", &ScenesSharedInfo::levelIntervalToShowIterstitial,
               engine::AtLeast(0))
        .Field("losesToSkipLevel", &ScenesSharedInfo::losesToSkipLevel, engine::AtLeast(0))
        .Operation("AssignInputType", &ScenesSharedInfo::AssignInputType)
        .Operation("Respawn", &ScenesSharedInfo::Respawn)
        .Operation("ReloadLevel", &ScenesSharedInfo::ReloadLevel)
        .Operation("ResetFirstInterstitial", &ScenesSharedInfo::ResetFirstInterstitial)
        .Operation("LoadLevel", &ScenesSharedInfo::LoadLevel)
        .Operation("LoadNextLevel", &ScenesSharedInfo::LoadNextLevel)
        .Operation("LoadMenu", &ScenesSharedInfo::LoadMenu)
        .Operation("ActivateLoseScreen", &ScenesSharedInfo::ActivateLoseScreen)
        .Operation("DeactivateLoseScreen", &ScenesSharedInfo::DeactivateLoseScreen);
}

// The first instance is kept across loads; a copy that arrives with a later scene destroys its own
// object, so the progress held by the first goes on untouched.
void ScenesSharedInfo::Awake() {
    if (!instance) {
        instance = this;
        engine().KeepAcrossLoads(gameObject());
        InputType(inputType);
        engine().analytics().Initialize();
        FirstGame();
    } else if (instance.Get() != this) {
        engine().Destroy(&gameObject());
    }
}

void ScenesSharedInfo::FirstGame() {
    engine::Prefs& prefs = engine().prefs();
    // The level reached only rises, whichever instance of the game saves, until a reset.
    prefs.KeepHighest("Level");
    // -1 stands for nothing stored: a first launch starts at level 1 without a warning, while a
    // stored 0 or -3 is replaced by 1 with one.
    const int stored = prefs.GetInt("Level", -1);
    if (stored == -1) {
        prefs.SetInt("Level", 1);
    } else if (stored < 1) {
        engine().log().Warning("stored level " + std::to_string(stored) +
                               " is below 1; the game goes on from level 1");
        prefs.SetInt("Level", 1);
    }
    prefs.SetInt("Stage", 1);
    // All four caches get the same size, one empty slot per stage; SetLevel and ClearLevelInfo
    // rely on that when they check only turns.
    const auto size = static_cast<std::size_t>(stageCount);
    turns.emplace(size);
    obstacles.emplace(size);
    directions.emplace(size);
    obstacleTypes.emplace(size);
    stageNumber = 1;
    deathCount = 0;
    levelDeathCount = 0;
    startTime = static_cast<float>(engine().time().GameTime());
    lastLevelColorChanged = prefs.GetInt("Level", 0);
    firstLevelInTheSession = lastLevelColorChanged;
}

void ScenesSharedInfo::SetLevel(
    std::shared_ptr<std::vector<int>> planTurns, std::shared_ptr<std::vector<int>> planObstacles,
    std::shared_ptr<std::vector<levelgen::DIRECTIONS>> planDirections,
    std::shared_ptr<std::vector<levelgen::OBSTACLE_TYPES>> planObstacleTypes, bool endedSoon) {
    // Stages count from 1 and slots from 0, so stage 3 uses slot 2. A stageNumber of 0 gives -1,
    // which becomes a huge unsigned value and fails the size check below.
    const auto slot = static_cast<std::size_t>(stageNumber - 1);
    if (!turns || slot >= turns->size()) {
        engine().log().Error("SetLevel: stage " + std::to_string(stageNumber) +
                             " has no slot in the plan cache");
        return;
    }
    (*turns)[slot] = std::move(planTurns);
    (*obstacles)[slot] = std::move(planObstacles);
    (*directions)[slot] = std::move(planDirections);
    (*obstacleTypes)[slot] = std::move(planObstacleTypes);
    levelLoaded = true;
    levelEndedSoon = endedSoon;
}

// Returns the current stage's plan, or null if there is none. missingLine is logged only when the
// cache itself is absent, not for an empty slot. The caller shares the vector with the cache, so a
// change to it shows in later calls.
template <class T>
std::shared_ptr<std::vector<T>> ScenesSharedInfo::Slot(const Slots<T>& cache,
                                                       const char* missingLine) const {
    if (!cache) {
        if (missingLine != nullptr) {
            engine().log().Error(missingLine);
        }
        return nullptr;
    }
    const auto slot = static_cast<std::size_t>(stageNumber - 1);
    return stageNumber >= 1 && slot < cache->size() ? (*cache)[slot] : nullptr;
}

std::shared_ptr<std::vector<int>> ScenesSharedInfo::GetTurns() const {
    return Slot(turns, "Не сохранено поворотов, но LB пытается получить");
}

std::shared_ptr<std::vector<int>> ScenesSharedInfo::GetObstacles() const {
    return Slot(obstacles, "Не сохранено препятствий, но LB пытается получить");
}

std::shared_ptr<std::vector<levelgen::DIRECTIONS>> ScenesSharedInfo::GetDirections() const {
    return Slot(directions, "Не сохранено направлений, но LB пытается получить");
}

std::shared_ptr<std::vector<levelgen::OBSTACLE_TYPES>> ScenesSharedInfo::GetObstacleTypes() const {
    return Slot<levelgen::OBSTACLE_TYPES>(obstacleTypes, nullptr);
}

// Stores the mode and reports it, but does not tell the reader or the runner; AssignInputType
// passes it on to them.
void ScenesSharedInfo::InputType(InputTypes type) {
    inputType = type;
    engine().analytics().SetInputMode(type == InputTypes::HOLD ? "hold" : "swipe");
}

void ScenesSharedInfo::AssignInputType() {
    if (InputModeControls* reader = inputReader.Get()) {
        reader->InputType(inputType);
    }
    if (RunnerControls* controls = runner.Get()) {
        controls->InputType(inputType);
    }
}

int ScenesSharedInfo::GetDifficulty() const {
    return std::max(difficulty, 1);
}

float ScenesSharedInfo::Now() const {
    return static_cast<float>(engine().time().GameTime());
}

void ScenesSharedInfo::Finish(bool skipped) {
    // A win and a skip in the same visit, or two of either, finish one stage.
    if (leaving_) {
        return;
    }
    engine::Prefs& prefs = engine().prefs();
    ++stageNumber;
    prefs.SetInt("Stage", stageNumber);
    // With stageCount 3, finishing the third stage raises stageNumber from 3 to 4, which marks the
    // level as complete; after stages 1 and 2 this block is passed over.
    if (stageNumber == stageCount + 1) {
        // "Stage" keeps stageCount + 1: the generator reads it as the level just completed.
        stageNumber = 1;
        const int completed = prefs.GetInt("Level", 0);
        const std::string digits = NumberWithZeros(completed, 4);
        engine::Analytics& analytics = engine().analytics();
        analytics.ProgressionEvent(engine::ProgressionStatus::Complete, digits, levelDeathCount);
        analytics.DesignEvent("timeOn" + digits, Now() - startTime);
        prefs.SetInt("Level", completed < kLargestLevel ? completed + 1 : completed);
        // A skipped level shows no interstitial and keeps the pacing base where it was.
        if (!skipped &&
            prefs.GetInt("Level", 0) - firstLevelInTheSession == levelIntervalToShowIterstitial) {
            // With a base of 5 and an interval of 3, the interstitial comes when the level reaches
            // 8; the base then becomes 8 and the next is due at 11.
            ads::MyAdsScript::StartInterstitial(engine());
            ResetFirstInterstitial();
        }
        ClearLevelInfo();
        levelLoaded = false;
        levelDeathCount = 0;
    }
    if (Slot<int>(turns, nullptr) == nullptr) {
        levelLoaded = false;
    }
    // deathCount starts again with each finished stage, while levelDeathCount runs on until the
    // level is complete.
    deathCount = 0;
    losesInTheRow = 0;
    startTime = Now();
    skip = false;
    StartSequence(WaitForLevelLoading(timeToLoadNextLevel));
}

void ScenesSharedInfo::ResetFirstInterstitial() {
    firstLevelInTheSession = engine().prefs().GetInt("Level", 0);
}

void ScenesSharedInfo::Death() {
    // A second hazard hit during the same death counts once. A runner that dies after the
    // player left its stage (a skip, a restart) dies in a visit that is over.
    if (dead || leaving_) {
        return;
    }
    // A death sends the run back to stage 1. The cached plans stay, so the getters answer with
    // that stage's plan again.
    stageNumber = 1;
    dead = true;
    Invoke("ActivateLoseScreen", kLoseScreenDelay);
    AddDeath();
}

void ScenesSharedInfo::AddDeath() {
    ++deathCount;
    ++levelDeathCount;
    // Equality raises the flag at one exact count: with losesToSkipLevel at 3, on the third death
    // since the count was cleared. A setting of 0 never matches, as the count is at least 1 here.
    if (deathCount == losesToSkipLevel) {
        skip = true;
    }
}

// A restart or a load since the death has a live runner on screen: no lose screen over it.
void ScenesSharedInfo::ActivateLoseScreen() {
    if (dead && loseScreen) {
        loseScreen->ShowLoseScreen();
    }
}

void ScenesSharedInfo::DeactivateLoseScreen() {
    if (loseScreen) {
        loseScreen->HideLoseScreen();
    }
}

// Clearing dead lets the next hit count in Death and keeps a lose screen timer still running from
// showing anything. The death counts are left to add up.
void ScenesSharedInfo::Respawn() {
    dead = false;
    if (RunnerControls* controls = runner.Get()) {
        controls->Respawn();
    }
    engine().analytics().DesignEvent("ClickOnRespawn");
}

// With a setting of 3, a deathCount of 3 or 6 brings an interstitial before the restart.
void ScenesSharedInfo::ReloadLevel() {
    // The loader keeps the setting at 1 or more; the guard keeps a bad value from dividing by 0.
    if (deathCount % std::max(losesInTheRowToShowInterstitial, 1) == 0) {
        ads::MyAdsScript::StartInterstitial(engine());
    }
    StartSequence(WaitForLevelLoading(0.0F));
}

void ScenesSharedInfo::ResetAllProgress(int level) {
    skip = false;
    // The level may have to go down here, so it goes through ResetInt; FirstGame has made it a
    // value that only rises.
    engine().prefs().ResetInt("Level", level);
    deathCount = 0;
    levelDeathCount = 0;
    losesInTheRow = 0;
    StartSequence(WaitForLevelLoading(timeToLoadNextLevel));
    levelLoaded = false;
    startTime = Now();
    lastLevelColorChanged = level;
}

void ScenesSharedInfo::LoadLevel() {
    engine().LoadScene(levelSceneNumber);
    StartSequence(WaitForLevelLoading(0.0F));
}

void ScenesSharedInfo::LoadNextLevel() {
    StartSequence(WaitForLevelLoading(timeToLoadNextLevel));
}

void ScenesSharedInfo::LoadMenu() {
    // The menu is where the player asked to go: a stage load still on its way (after a skip or
    // a restart) stays behind instead of bringing the level back over the menu.
    StopAllSequences();
    CancelInvoke("ActivateLoseScreen");
    // StopAllSequences may have ended a WaitForLevelLoading that was due to lower leaving_, so the
    // flag is raised here and WaitForMenuLoading takes over lowering it.
    leaving_ = true;
    engine().LoadScene(menuSceneNumber);
    StartSequence(WaitForMenuLoading());
}

void ScenesSharedInfo::LeaveLevel() {
    dead = false;
    engine().log().Info("back: leaving the level for the menu");
    LoadMenu();
}

engine::Sequence ScenesSharedInfo::WaitForLevelLoading(float offset) {
    dead = false;
    leaving_ = true;
    // The death's lose screen belongs to the visit being left.
    CancelInvoke("ActivateLoseScreen");
    // A wait of 0 resumes in the next frame.
    co_await engine::WaitSeconds{offset};
    // Nothing of the old visit runs between here and the load at the end of this frame.
    engine().LoadScene(levelSceneNumber);
    // Lowered only once the load is requested: any earlier, a win or a death during the wait would
    // count for the visit being left; if it stayed up, the next visit could neither finish nor
    // die.
    leaving_ = false;
    co_await engine::NextFrame{};
}

// Holds leaving_ up past the frame in which the menu load was requested, so a late win or death
// from the level is still ignored.
engine::Sequence ScenesSharedInfo::WaitForMenuLoading() {
    co_await engine::NextFrame{};
    leaving_ = false;
}

// Pads on the left: 7 with length 4 gives "0007", while 12345 is already longer and comes back
// whole.
std::string ScenesSharedInfo::NumberWithZeros(int number, int length) {
    std::string text = std::to_string(number);
    if (static_cast<int>(text.size()) < length) {
        text.insert(0, static_cast<std::size_t>(length) - text.size(), '0');
    }
    return text;
}

// Drops only the cache's hold on each plan; one still held elsewhere lives on. The size check
// covers a stageCount raised since FirstGame sized the caches.
void ScenesSharedInfo::ClearLevelInfo() {
    for (int k = 0; k < stageCount; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        if (turns && slot < turns->size()) {
            (*turns)[slot].reset();
            (*obstacles)[slot].reset();
            (*obstacleTypes)[slot].reset();
            (*directions)[slot].reset();
        }
    }
}

void ScenesSharedInfo::DumpState(nlohmann::json& out) const {
    out["isInstance"] = instance.Get() == this;
    out["stageNumber"] = stageNumber;
    out["levelLoaded"] = levelLoaded;
    out["levelEndedSoon"] = levelEndedSoon;
    out["deathCount"] = deathCount;
    out["levelDeathCount"] = levelDeathCount;
    out["dead"] = dead;
    out["leaving"] = leaving_;
    out["skip"] = skip;
    out["startTime"] = startTime;
    out["firstLevelInTheSession"] = firstLevelInTheSession;
    out["lastLevelColorChanged"] = lastLevelColorChanged;
    // One flag per stage, in order: plans for the first two of three stages read true, true,
    // false. Without a cache the list is empty.
    nlohmann::json filled = nlohmann::json::array();
    if (turns) {
        for (const auto& slot : *turns) {
            filled.push_back(slot != nullptr);
        }
    }
    out["cachedStages"] = filled;
}

}  // namespace session
