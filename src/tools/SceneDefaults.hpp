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
// defaults; an unreadable file or a mistyped setting throws UsageError.
SceneDefaults LoadSceneDefaults(const std::filesystem::path& assetsDir);

}  // namespace roadplan
