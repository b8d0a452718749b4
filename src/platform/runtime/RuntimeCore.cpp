/*
 * Builds the services, the engine and its first systems in dependency order, opens the first
 * scene, and takes it all down again with the saves last. The engine holds references to the
 * services, so they are set up before it and outlive it. Two callbacks reach back into this
 * object: the analytics clock reads the engine's game time, and the tape asks BaseHeader() for the
 * state a recording starts from. Start() is OpenScenes() followed by LoadFirstScene(), and the
 * second relies on the first having succeeded.
 */
#include "platform/runtime/RuntimeCore.hpp"

#include <charconv>

#include "platform/crash/CrashReporting.hpp"
#include "platform/input/BackButton.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace engine {

RuntimeCore::RuntimeCore(const RuntimeConfig& config)
    : assetsDir_(config.assetsDir),
      dataDir_(config.dataDir),
      analytics_(log_),
      device_(log_),
      rawFiles_(config.assetsDir / "raw", log_),
      ads_(log_, analytics_, device_),
      seed_(config.seed) {
    TreatFileSizeLimitAsWriteError();
    log_.SetEchoToStderr(config.echoLogToStderr);
    log_.SetWriteDebug(config.writeDebugLog);
    if (config.dataDir) {
        // The log file is opened before Prefs is built on the log, so whatever Prefs logs from its
        // construction on can reach the file.
        log_.OpenFile(*config.dataDir / "game.log");
        if (!config.dataFolderNote.empty()) {
            log_.Warning(config.dataFolderNote);
        }
        prefs_ = std::make_unique<Prefs>(log_, *config.dataDir);
    } else {
        prefs_ = std::make_unique<Prefs>(log_);
    }
    if (!config.platformName.empty()) {
        analytics_.SetPlatform(config.platformName);
    }
    analytics_.SetSharing(prefs_->GetInt(Analytics::kSharingPref, 1) == 1);
    // The data folder wins over analyticsDir; with neither, no install session is begun and no
    // events file is opened.
    if (const auto queueDir = config.dataDir ? config.dataDir : config.analyticsDir) {
        analytics_.SetInstall(BeginInstallSession(*queueDir, log_));
        analytics_.OpenFile(*queueDir / Analytics::kFileName);
    }
    analytics_.SetCollectorOverride(config.analyticsUrl, config.analyticsKey);
    if (config.dataDir && config.crashReportBuild) {
        crashReporting_ = std::make_unique<CrashReporting>(
            CrashReportingSettings{*config.dataDir, *config.crashReportBuild}, log_, analytics_);
    }
    device_.SetNetworkReachable(!config.offline);
    device_.SetReducedMotion(config.reducedMotion);
    if (config.adsReady) {
        ads_.FixReadiness(*config.adsReady);
    }
    engine_ =
        std::make_unique<Engine>(Services{log_, *prefs_, analytics_, device_, rawFiles_, ads_});
    engine_->random().Seed(config.seed);
    analytics_.SetClock([this] { return engine_->time().GameTime(); });
    sceneData_ = &engine_->AddSystem(std::make_unique<SceneData>(*engine_, config.assetsDir));
    engine_->SetSceneSource(sceneData_);
    // Input first: the physics world picks with the pointer state of the same frame.
    Input& input = engine_->AddSystem(std::make_unique<Input>());
    if (!config.platformName.empty()) {
        input.SetPlatformName(config.platformName);
    }
    engine_->AddSystem(std::make_unique<BackButton>(*engine_, input));
    engine_->AddSystem(std::make_unique<PhysicsWorld>(*engine_));
    tape_.SetHeaderSource([this] { return BaseHeader(); });
}

// Reads the values at the moment of the call, so a recording gets the prefs and the network state
// of its own start. Ad readiness is written by name only when it was fixed; otherwise "scene"
// stands for the scene's own settings.
RecordingHeader RuntimeCore::BaseHeader() const {
    RecordingHeader header;
    header.seed = seed_;
    header.platform = engine_->System<Input>()->PlatformName();
    header.prefs = prefs_->Values();
    header.adsReady =
        ads_.ReadinessFixed() ? std::string(AdReadinessName(ads_.Readiness())) : "scene";
    header.online = device_.IsNetworkReachable();
    return header;
}

RuntimeCore::~RuntimeCore() {
    // Objects end first, while the services they may use still exist; prefs are saved last. The
    // session's end is stamped with the last game time, as the clock goes with the engine.
    analytics_.SetClock([end = engine_->time().GameTime()] { return end; });
    engine_.reset();
    analytics_.EndSession();
    prefs_->Flush();
    prefs_->ReportFailedSaves();
    crashReporting_.reset();
}

// Failed saves are reported while the log file is still open, and the session ends before the
// analytics file closes, so both last entries can still be written.
void RuntimeCore::SaveForExit() {
    prefs_->Flush();
    prefs_->ReportFailedSaves();
    analytics_.EndSession();
    log_.CloseFile();
    analytics_.CloseFile();
}

bool RuntimeCore::Start(const std::string& scene) {
    return OpenScenes() && LoadFirstScene(scene);
}

bool RuntimeCore::OpenScenes() {
    return sceneData_->Open();
}

// The name is resolved before anything loads, so an unknown scene fails without side effects
// beyond the log line. Scene 0 is loaded at once whatever was asked for; another scene is only
// queued behind it. An empty name means scene 0.
bool RuntimeCore::LoadFirstScene(const std::string& scene) {
    const int requested = scene.empty() ? 0 : ResolveScene(*sceneData_, scene);
    if (requested < 0) {
        log_.Error("no scene \"" + scene + "\" in the build list");
        return false;
    }
    if (!engine_->LoadSceneNow(0)) {
        return false;
    }
    if (crashReporting_) {
        crashReporting_->SendPending();
    }
    // A first scene without analytics settings still sends to a collector the command named.
    analytics_.ConnectCollector("", "");
    if (requested != 0) {
        engine_->LoadScene(requested);
    }
    return true;
}

DiagnosticSink LogDiagnostics(Log& log) {
    return [&log](DiagnosticLevel level, std::string_view text) {
        switch (level) {
            case DiagnosticLevel::Info:
                log.Info(text);
                break;
            case DiagnosticLevel::Warning:
                log.Warning(text);
                break;
            case DiagnosticLevel::Error:
                log.Error(text);
                break;
        }
    };
}

// The text counts as an index only when all of it parses: with 3 scenes "1" gives 1 and "7" gives
// -1 without a search by name, while "1a" is looked up as a name.
int ResolveScene(const SceneSource& source, const std::string& scene) {
    int index = -1;
    const char* end = scene.data() + scene.size();
    const auto [ptr, error] = std::from_chars(scene.data(), end, index);
    if (error == std::errc() && ptr == end) {
        return index >= 0 && index < source.SceneCount() ? index : -1;
    }
    return source.IndexOf(scene);
}

}  // namespace engine
