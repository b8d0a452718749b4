#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/data/SceneData.hpp"
#include "platform/diagnostics/DiagnosticSink.hpp"
#include "platform/runtime/InputTape.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Device.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"
#include "platform/services/RawFiles.hpp"
#include "platform/services/SimulatedAdsService.hpp"

namespace engine {

class CrashReporting;

struct RuntimeConfig {
    std::filesystem::path assetsDir;
    // Where preferences, the log and the events file live; none keeps everything in memory.
    std::optional<std::filesystem::path> dataDir;
    // Why the usual data folder could not be had and which one is used, for the log.
    std::string dataFolderNote;
    std::uint64_t seed = Random::kDefaultSeed;
    float fixedDeltaTime = 1.0F / 60.0F;
    bool offline = false;
    bool reducedMotion = false;
    // Which ads the embedded provider has ready; none: the scene's provider settings decide.
    std::optional<AdReadiness> adsReady;
    bool echoLogToStderr = true;
    bool writeDebugLog = false;  // debug lines to the terminal and the file as well
    // What Input reports as the platform; empty: the platform the game was built for.
    std::string platformName;
    // The game's version: with a data folder, crashes are then reported (a report written there,
    // sent at the next start). Tests and bot runs leave it unset and the process's signals alone.
    std::optional<std::string> crashReportBuild;
    // The collector named on the command line, over the scene's; empty: the scene's.
    std::string analyticsUrl;
    std::string analyticsKey;
    // Where the events queue lives in a run that keeps no data folder; none: in memory.
    std::optional<std::filesystem::path> analyticsDir;
};

// What every runtime is built from: the services, the engine and the scene data, wired the same
// way whether the game runs in a window or headless. Prefs are flushed when it goes.
class RuntimeCore {
public:
    explicit RuntimeCore(const RuntimeConfig& config);
    ~RuntimeCore();
    RuntimeCore(const RuntimeCore&) = delete;
    RuntimeCore& operator=(const RuntimeCore&) = delete;

    // Checks the scene data, loads the first scene and, when another is asked for, queues it
    // so that it replaces the first at the end of the first frame (the way a player gets
    // there). False, with the faults logged, when the data is broken or the scene unknown.
    bool Start(const std::string& scene);
    // Start() in its two parts: the scene data checked, then the first scene loaded.
    bool OpenScenes();
    bool LoadFirstScene(const std::string& scene);

    // Puts on disk whatever is not there yet, for a process that ends without tearing down.
    void SaveForExit();

    Engine& engine() { return *engine_; }
    SceneData& sceneData() { return *sceneData_; }
    Log& log() { return log_; }
    const Log& log() const { return log_; }
    Prefs& prefs() { return *prefs_; }
    Analytics& analytics() { return analytics_; }
    Device& device() { return device_; }
    RawFiles& rawFiles() { return rawFiles_; }
    InputTape& tape() { return tape_; }
    const InputTape& tape() const { return tape_; }
    SimulatedAdsService& ads() { return ads_; }
    const std::filesystem::path& AssetsDir() const { return assetsDir_; }
    const std::optional<std::filesystem::path>& DataDir() const { return dataDir_; }
    // The state a recording starts from that the engine knows: seed, saved keys, ads and
    // network; the game adds the rest through the tape's header source.
    RecordingHeader BaseHeader() const;

private:
    std::filesystem::path assetsDir_;
    std::optional<std::filesystem::path> dataDir_;
    Log log_;
    std::unique_ptr<Prefs> prefs_;
    Analytics analytics_;
    Device device_;
    RawFiles rawFiles_;
    InputTape tape_;
    SimulatedAdsService ads_;
    std::unique_ptr<CrashReporting> crashReporting_;
    std::unique_ptr<Engine> engine_;
    SceneData* sceneData_ = nullptr;
    std::uint64_t seed_;
};

// Backend reports, written to the game's log at their level.
DiagnosticSink LogDiagnostics(Log& log);

// A scene named by build index ("1") or by name ("level"); -1 when there is none.
int ResolveScene(const SceneSource& source, const std::string& scene);

}  // namespace engine
