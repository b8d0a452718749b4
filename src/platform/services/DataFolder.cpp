#include "platform/services/DataFolder.hpp"

#include <system_error>

#include "platform/services/FileIo.hpp"

namespace engine {
namespace {

// An empty path counts as not given, so the next choice is tried.
bool Given(const std::optional<std::filesystem::path>& path) {
    return path && !path->empty();
}

std::optional<std::filesystem::path> AbsoluteVariable(const EnvironmentReader& environment,
                                                      const char* name) {
    const std::optional<std::string> value = environment(name);
    if (!value || value->empty() || !std::filesystem::path(*value).is_absolute()) {
        return std::nullopt;
    }
    return std::filesystem::path(*value);
}

}  // namespace

UserDataFolder XdgUserDataFolder(const EnvironmentReader& environment,
                                 const std::optional<std::filesystem::path>& passwordHome,
                                 std::string_view org, std::string_view app) {
    UserDataFolder result;
    const std::optional<std::string> dataHomeText = environment("XDG_DATA_HOME");
    std::optional<std::filesystem::path> dataHome = AbsoluteVariable(environment, "XDG_DATA_HOME");
    std::string why;
    if (!dataHome && dataHomeText && !dataHomeText->empty()) {
        why = "XDG_DATA_HOME (" + QuotedPath(*dataHomeText) + ") is not an absolute path";
    }
    if (!dataHome) {
        std::optional<std::filesystem::path> home = AbsoluteVariable(environment, "HOME");
        if (!home) {
            const std::optional<std::string> homeText = environment("HOME");
            const std::string homeWhy =
                homeText && !homeText->empty()
                    ? "HOME (" + QuotedPath(*homeText) + ") is not an absolute path"
                    : std::string("HOME is not set");
            why += (why.empty() ? "" : " and ") + homeWhy;
            home = passwordHome && passwordHome->is_absolute() ? passwordHome : std::nullopt;
        }
        if (home) {
            dataHome = *home / ".local" / "share";
        }
    }
    if (dataHome) {
        result.folder = *dataHome / std::string(org) / std::string(app);
    }
    if (!why.empty()) {
        result.note = why + (result.folder ? "; the data folder is " + QuotedPath(*result.folder)
                                           : std::string("; no home folder is known"));
    }
    return result;
}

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
