#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where an installed game keeps its assets, relative to its executable's folder.
inline constexpr const char* kInstalledAssets = "../share/pan-dash";

// The assets folder when the command line names none: the installed one beside the executable
// (bin/../share/pan-dash) when it holds a scene list, otherwise `builtIn`, the folder the build
// was made from.
std::filesystem::path DefaultAssetsDir(const std::filesystem::path& builtIn);

// The line that refuses an assets folder given on the command line, naming it and the system's
// reason ("nowhere: not an assets folder: No such file or directory"), or nothing when it is a
// folder; what is inside is the scene data's to check.
std::optional<std::string> CheckAssetsFolder(const std::filesystem::path& folder);

}  // namespace engine
