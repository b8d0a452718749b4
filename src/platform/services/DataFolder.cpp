/*
 * Picks the folder for the game's data and makes sure it exists: the given option first, then the
 * platform's folder, then "data" under the working directory.
 */
#include "platform/services/DataFolder.hpp"

#include <system_error>

#include "platform/services/FileIo.hpp"

namespace engine {
namespace {

// An empty path counts as not given, so the next choice is tried.
bool Given(const std::optional<std::filesystem::path>& path) {
    return path && !path->empty();
}

}  // namespace

std::filesystem::path ChooseDataFolder(
    const std::optional<std::filesystem::path>& dataDirOption,
    const std::optional<std::filesystem::path>& platformPrefPath) {
    if (Given(dataDirOption)) {
        return *dataDirOption;
    }
    if (Given(platformPrefPath)) {
        return *platformPrefPath;
    }
    return "data";
}

std::optional<std::filesystem::path> ResolveDataFolder(
    const std::optional<std::filesystem::path>& dataDirOption,
    const std::optional<std::filesystem::path>& platformPrefPath, Log& log) {
    const std::filesystem::path folder = ChooseDataFolder(dataDirOption, platformPrefPath);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Something other than a folder may already stand at the path without an error being reported.
    // The second test of error keeps a failure of is_directory() itself from being overwritten.
    if (!error && !std::filesystem::is_directory(folder, error) && !error) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
        log.Error("cannot create data folder " + QuotedPath(folder) + ": " + error.message());
        return std::nullopt;
    }
    return folder;
}

}  // namespace engine
