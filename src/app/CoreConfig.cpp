/*
 * Turns the parsed run options into the settings a runtime is built from. Assets folder and seed
 * fall back to defaults when their switches are absent, and the data folder is resolved from the
 * option and the platform's folder. BotConfig then adapts the result for bot runs.
 */
#include "app/CoreConfig.hpp"

#include "platform/runtime/AssetsLocation.hpp"
#include "platform/services/DataFolder.hpp"
#include "platform/services/FileIo.hpp"
#include "platform/services/Log.hpp"

engine::RuntimeConfig CoreConfig(const engine::RunOptions& options,
                                 const engine::UserDataFolder& platformFolder) {
    // Resolving the folder needs a log before any runtime exists; this one ends with the function.
    engine::Log bootLog;
    engine::RuntimeConfig config;
    config.assetsDir = options.assetsDir.value_or(engine::DefaultAssetsDir(GAME_ASSETS_DIR));
    config.dataDir = engine::ResolveDataFolder(options.dataDir, platformFolder.folder, bootLog);
    // An empty data folder option counts as not given, so the platform's note is still passed on.
    const bool given = options.dataDir && !options.dataDir->empty();
    if (!given && !platformFolder.note.empty()) {
        config.dataFolderNote = platformFolder.note;
        // With no platform folder the note alone would not say where the data went, so the
        // absolute path of the resolved folder is added.
        if (!platformFolder.folder && config.dataDir) {
            config.dataFolderNote += "; the data folder is " +
                                     engine::QuotedPath(std::filesystem::absolute(*config.dataDir));
        }
    }
    config.seed = options.seed.value_or(engine::Random::kDefaultSeed);
    config.fixedDeltaTime = options.fixedDeltaTime;
    config.offline = options.offline;
    config.reducedMotion = options.reducedMotion;
    config.writeDebugLog = options.debugLog;
    config.adsReady = options.adsReady;
    config.crashReportBuild = GAME_VERSION;
    config.analyticsUrl = options.analyticsUrl;
    config.analyticsKey = options.analyticsKey;
    if (options.editorWindows) {
        config.platformName = "editor-windows";
    }
    return config;
}
