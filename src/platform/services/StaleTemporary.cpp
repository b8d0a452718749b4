/*
 * Clears temporary files that a broken-off save left beside a data file. Both entry points take
 * the name from TemporaryPathFor and delete through RemoveLeftOver, which logs the result; a
 * failed removal is logged and not passed to the caller.
 */
#include "platform/services/StaleTemporary.hpp"

#include <algorithm>
#include <system_error>

#include "platform/services/FileIo.hpp"

namespace engine {
namespace {

void RemoveLeftOver(const std::filesystem::path& temporary, Log& log) {
    std::error_code error;
    if (std::filesystem::remove(temporary, error); error) {
        log.Error("cannot remove " + QuotedPath(temporary) +
                  ", left by an interrupted save: " + error.message());
        return;
    }
    log.Warning("removed " + QuotedPath(temporary) + ", left by an interrupted save");
}

// ".4120" passes; an empty suffix, "." and ".12a" do not, so other files that share the prefix are
// kept.
bool IsProcessSuffix(std::string_view suffix) {
    return suffix.size() > 1 && suffix.front() == '.' &&
           std::all_of(suffix.begin() + 1, suffix.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void RemoveStaleTemporary(const std::filesystem::path& path, Log& log) {
    const std::filesystem::path temporary = TemporaryPathFor(path);
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present.
    if (!std::filesystem::exists(std::filesystem::symlink_status(temporary, error))) {
        return;
    }
    RemoveLeftOver(temporary, log);
}

void RemoveStaleTemporaries(const std::filesystem::path& path, Log& log) {
    RemoveStaleTemporary(path, log);
    const std::string prefix = TemporaryPathFor(path).filename().string();
    // A bare file name has an empty parent path, which could not be listed.
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) &&
            IsProcessSuffix(std::string_view(name).substr(prefix.size()))) {
            RemoveLeftOver(entry.path(), log);
        }
    }
}

}  // namespace engine
