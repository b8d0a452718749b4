/*
 * Loads the build keys and the admin token from a folder, makes whichever is missing, and checks
 * what callers present against them. LoadOrCreate reads the files first and appends a new secret
 * only where none was found, so later starts find the same ones. BuildOf and IsAdminToken then
 * work on the copies in memory, so a change to the files takes effect at the next load. Log lines
 * name the files and not the secrets.
 */
#include "collector/Secrets.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "collector/Log.hpp"

namespace collector {
namespace {

// Counted in raw bytes; as hex a key has 32 digits and a token 64.
constexpr std::size_t kKeyBytes = 16;
constexpr std::size_t kTokenBytes = 32;

std::runtime_error FileError(const std::filesystem::path& path, const char* what) {
    return std::runtime_error(path.string() + ": " + what + ": " + std::strerror(errno));
}

// Creates the file readable and writable by its owner alone, or appends to it; the mode is
// set at creation so the secret is never readable by others, not even for a moment.
void AppendSecretLine(const std::filesystem::path& path, const std::string& line) {
    // The mode applies only when the file is created. An existing file keeps its own, which is why
    // WarnIfOthersCanRead looks at it separately.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw FileError(path, "cannot write");
    }
    std::string text = line + "\n";
    // A partial write counts as a failure, and fsync waits for the disk, so a secret is not put to
    // use before it is stored.
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                   ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        throw FileError(path, "cannot write");
    }
}

void WarnIfOthersCanRead(const std::filesystem::path& path) {
    struct stat status {};
    // The mask covers the group and other bits: 0640 & 077 leaves 040 and warns, 0600 leaves 0.
    if (::stat(path.c_str(), &status) == 0 && (status.st_mode & 077) != 0) {
        LogWarning(path.string() +
                   ": readable by others than its owner; chmod 600 it to keep it secret");
    }
}

std::vector<BuildKey> ReadKeys(const std::filesystem::path& path) {
    std::vector<BuildKey> keys;
    std::ifstream in(path);
    std::string line;
    // Comments and empty lines are counted too, so the number in the warning matches the line in
    // the file.
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        BuildKey entry;
        std::string extra;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Exactly two words make an entry. The warning leaves out the line's text, as it may hold
        // a key.
        if (!(words >> entry.key >> entry.build) || (words >> extra)) {
            LogWarning(path.string() + ": line " + std::to_string(number) +
                       ": expected \"KEY BUILD\"; line skipped");
            continue;
        }
        keys.push_back(std::move(entry));
    }
    return keys;
}

}  // namespace

std::string RandomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so it is
    // called until the string is full; an interrupted call adds 0.
    while (filled < bytes) {
        ssize_t got = ::getrandom(raw.data() + filled, bytes - filled, 0);
        if (got < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("getrandom: ") + std::strerror(errno));
        }
        filled += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (char byte : raw) {
        // A plain char may be negative and would index before the digits. The high half comes
        // first: 0xA7 becomes "a7".
        auto value = static_cast<unsigned char>(byte);
        hex += kDigits[value >> 4];
        hex += kDigits[value & 0x0F];
    }
    return hex;
}

bool SameInConstantTime(std::string_view a, std::string_view b) {
    // Every byte of the longer one is looked at, so the time says nothing about where they
    // differ; only the lengths may show.
    std::size_t length = std::max(a.size(), b.size());
    // Unequal lengths must be recorded here: the shorter text is compared as if padded with zero
    // bytes, so a longer one ending in zero bytes would otherwise match.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    for (std::size_t index = 0; index < length; ++index) {
        auto left = static_cast<unsigned char>(index < a.size() ? a[index] : 0);
        auto right = static_cast<unsigned char>(index < b.size() ? b[index] : 0);
        difference |= static_cast<unsigned char>(left ^ right);
    }
    return difference == 0;
}

Secrets Secrets::LoadOrCreate(const std::filesystem::path& folder, const std::string& build) {
    Secrets secrets;
    auto keysPath = folder / "build-keys";
    auto tokenPath = folder / "admin-token";

    if (std::filesystem::exists(keysPath)) {
        WarnIfOthersCanRead(keysPath);
        secrets.keys_ = ReadKeys(keysPath);
    }
    bool hasBuild = false;
    for (const BuildKey& entry : secrets.keys_) {
        hasBuild = hasBuild || entry.build == build;
    }
    // Keys of other builds stay in the file and in memory, so those builds are still recognised.
    if (!hasBuild) {
        BuildKey entry{RandomHex(kKeyBytes), build};
        AppendSecretLine(keysPath, entry.key + " " + entry.build);
        secrets.keys_.push_back(entry);
        LogInfo("made a key for build " + build + " in " + keysPath.string());
    }

    if (std::filesystem::exists(tokenPath)) {
        WarnIfOthersCanRead(tokenPath);
        std::ifstream in(tokenPath);
        std::getline(in, secrets.adminToken_);
    }
    // Holds both for a missing file and for one whose first line is empty.
    if (secrets.adminToken_.empty()) {
        if (std::filesystem::exists(tokenPath)) {
            LogWarning(tokenPath.string() + ": empty; a new admin token replaces it");
            // The new token is appended, so in the old file it would land behind the empty line
            // and not be found at the next start. Removing the file also lets the new one get the
            // owner-only mode.
            std::filesystem::remove(tokenPath);
        }
        secrets.adminToken_ = RandomHex(kTokenBytes);
        AppendSecretLine(tokenPath, secrets.adminToken_);
        LogInfo("made the admin token in " + tokenPath.string());
    }
    LogInfo("build keys are in " + keysPath.string() + ", the admin token is in " +
            tokenPath.string());
    return secrets;
}

std::optional<std::string> Secrets::BuildOf(std::string_view key) const {
    std::optional<std::string> build;
    for (const BuildKey& entry : keys_) {
        // The comparison stands left of the && so that it still runs after a match was found. If a
        // key is listed twice, the first entry gives the build.
        if (SameInConstantTime(entry.key, key) && !build) {
            build = entry.build;
        }
    }
    return build;
}

bool Secrets::IsAdminToken(std::string_view token) const {
    // Without a token set the answer is no, as two empty texts would compare as equal.
    return !adminToken_.empty() && SameInConstantTime(adminToken_, token);
}

}  // namespace collector
