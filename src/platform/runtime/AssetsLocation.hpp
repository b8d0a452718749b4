#pragma once

#include <filesystem>

namespace engine {

// Where an installed game keeps its assets, relative to its executable's folder.
inline constexpr const char* kInstalledAssets = "../share/pan-dash";

// The assets folder when the command line names none: the installed one beside the executable
// (bin/../share/pan-dash) when it holds a scene list, otherwise `builtIn`, the folder the build
// was made from.
std::filesystem::path DefaultAssetsDir(const std::filesystem::path& builtIn);

}  // namespace engine
