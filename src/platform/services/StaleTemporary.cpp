/*
 * Clears away the temporary file of an unfinished save without touching the target, and stays
 * silent when there is none.
 */
#include "platform/services/StaleTemporary.hpp"

#include <system_error>

#include "platform/services/FileIo.hpp"

namespace engine {

void RemoveStaleTemporary(const std::filesystem::path& path, Log& log) {
    const std::filesystem::path temporary = TemporaryPathFor(path);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(temporary, error))) {
        return;
    }
    // Tests the error code because remove also returns false, without an error, for a file already
    // gone.
    if (std::filesystem::remove(temporary, error); error) {
        log.Error("cannot remove " + QuotedPath(temporary) +
                  ", left by an interrupted save: " + error.message());
        return;
    }
    log.Warning("removed " + QuotedPath(temporary) + ", left by an interrupted save");
}

}  // namespace engine
