#pragma once

#include <filesystem>
#include <optional>

#include "platform/services/Log.hpp"

namespace engine {

// Where the game keeps its preferences, log and events: --data-dir when given, else the
// platform's pref path when the runtime has one (SDL's, windowed), else ./data. An empty path
// counts as not given.
std::filesystem::path ChooseDataFolder(
    const std::optional<std::filesystem::path>& dataDirOption,
    const std::optional<std::filesystem::path>& platformPrefPath);

// Chooses the folder and creates it with its parents when missing. Absent, with an error line
// naming the folder and the reason, when it cannot be created.
std::optional<std::filesystem::path> ResolveDataFolder(
    const std::optional<std::filesystem::path>& dataDirOption,
    const std::optional<std::filesystem::path>& platformPrefPath, Log& log);

}  // namespace engine
