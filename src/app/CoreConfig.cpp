#include "app/CoreConfig.hpp"

#include "platform/runtime/AssetsLocation.hpp"
#include "platform/services/DataFolder.hpp"
#include "platform/services/Log.hpp"

engine::RuntimeConfig CoreConfig(const engine::RunOptions& options,
                                 const std::optional<std::filesystem::path>& platformPrefPath) {
    engine::Log bootLog;
    engine::RuntimeConfig config;
    config.assetsDir = options.assetsDir.value_or(engine::DefaultAssetsDir(GAME_ASSETS_DIR));
    config.dataDir = engine::ResolveDataFolder(options.dataDir, platformPrefPath, bootLog);
    config.seed = options.seed.value_or(engine::Random::kDefaultSeed);
    config.fixedDeltaTime = options.fixedDeltaTime;
    config.offline = options.offline;
    config.writeDebugLog = options.debugLog;
    config.adsReady = options.adsReady;
    config.analyticsUrl = options.analyticsUrl;
    config.analyticsKey = options.analyticsKey;
    if (options.editorWindows) {
        config.platformName = "editor-windows";
    }
    return config;
}
