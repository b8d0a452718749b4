#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/Log.hpp"

namespace engine {

// Where the game keeps its preferences, log and events: --data-dir when given, else the
// platform's pref path when the runtime has one (SDL's, windowed), else ./data. An empty path
// counts as not given.
std::filesystem::path ChooseDataFolder(
    const std::optional<std::filesystem::path>& dataDirOption,
    const std::optional<std::filesystem::path>& platformPrefPath);

// The per-user folder a window's run keeps its data in, and, when the usual one cannot be had,
// the line that says which folder is used instead and why.
struct UserDataFolder {
    std::optional<std::filesystem::path> folder;
    std::string note;
};

// A variable of the environment, absent when it is not set.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

// "<data home>/<org>/<app>" under the XDG base directory rules: the data home is $XDG_DATA_HOME
// when it is an absolute path (a relative one is ignored, as the rules say) and otherwise
// $HOME/.local/share, with the home from the password database when HOME is not set or not
// absolute. No folder when no home can be found at all.
UserDataFolder XdgUserDataFolder(const EnvironmentReader& environment,
                                 const std::optional<std::filesystem::path>& passwordHome,
                                 std::string_view org, std::string_view app);

// Chooses the folder and creates it with its parents when missing. Absent, with an error line
// naming the folder and the reason, when it cannot be created.
std::optional<std::filesystem::path> ResolveDataFolder(
    const std::optional<std::filesystem::path>& dataDirOption,
    const std::optional<std::filesystem::path>& platformPrefPath, Log& log);

}  // namespace engine
