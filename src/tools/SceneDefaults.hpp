#pragma once

#include <filesystem>
#include <string>

#include "GeneratorSettings.hpp"

namespace roadplan {

struct SceneDefaults {
    GeneratorSettings settings;
    std::string source;  // where the values came from, for the summary
};

// The generator settings of the first LevelBuilder component in DIR/scenes/level.json, over the
// built-in defaults. A missing file or a scene without a LevelBuilder gives the built-in
// defaults; an unreadable file (a folder in its place, say), JSON the game would refuse or a
// mistyped setting throws UsageError.
SceneDefaults LoadSceneDefaults(const std::filesystem::path& assetsDir);

// An --assets folder given on the command line must exist: falling back to the built-in
// defaults would show plans of settings nobody asked for. Throws UsageError.
void CheckAssetsFolder(const std::filesystem::path& assetsDir);

}  // namespace roadplan
