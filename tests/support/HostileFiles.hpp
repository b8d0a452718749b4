#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Files a device can throw at a reader in place of the one it expects, and what is needed to
// try them as a player's process would meet them.
namespace testing_support {

enum class Hostile {
    Folder,       // a folder of the file's name
    Fifo,         // a FIFO nothing writes to
    DevZeroLink,  // a link to /dev/zero, which never ends
    Unreadable,   // the good contents without read permission
    Oversize,     // the good contents padded past the reader's limit
    Truncated,    // the first half of the good contents
    RandomBytes,  // 4 KB of random bytes
};

std::string HostileName(Hostile kind);

// Puts `kind` at `path` (which must not exist yet), from the contents a good file would have and
// the reader's size limit.
void MakeHostile(Hostile kind, const std::filesystem::path& path, std::string_view good,
                 std::uintmax_t limit);

// Runs `check` as a player's process would meet the files: in a forked child, where mode bits
// bind (root drops to "nobody" first, as root reads any file), killed after `seconds` so a read
// that blocks fails instead of hanging the test. True when the check returned true in time; the
// check prints its own failures.
bool RunAsPlayer(const std::function<bool()>& check, unsigned seconds = 10);

}  // namespace testing_support
