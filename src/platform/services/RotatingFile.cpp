#include "platform/services/RotatingFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

// Non-blocking, so a FIFO in the file's place fails at once (no reader) or is seen for what it
// is, instead of holding the game until something reads it. A character device (/dev/null, a
// terminal) is taken as it is and never rotated.
int OpenForAppend(const std::filesystem::path& path, std::string& reason, bool& regular) {
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        struct stat status {};
        // A FIFO with no reader refuses a non-blocking open ("No such device or address"): say
        // what is there instead.
        reason = error == ENXIO && ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)
                     ? std::string(SpecialFileKind(status.st_mode)) + ", not a regular file"
                     : std::strerror(error);
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    regular = S_ISREG(status.st_mode);
    if (!regular && !S_ISCHR(status.st_mode)) {
        reason = std::string(SpecialFileKind(status.st_mode)) + ", not a regular file";
        ::close(fd);
        return -1;
    }
    // Back to blocking writes, as for any file: a short write is then a real error.
    ::fcntl(fd, F_SETFL, O_APPEND);
    return fd;
}

}  // namespace

FileResult RotatingFile::Open(const std::filesystem::path& path, std::uintmax_t limit) {
    Close();
    std::string reason;
    fd_ = OpenForAppend(path, reason, rotates_);
    if (fd_ < 0) {
        return FileResult::Failure(reason);
    }
    path_ = path;
    limit_ = limit;
    struct stat status {};
    size_ =
        rotates_ && ::fstat(fd_, &status) == 0 ? static_cast<std::uintmax_t>(status.st_size) : 0;
    return FileResult::Success();
}

void RotatingFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    path_.clear();
    size_ = 0;
    rotationFailure_.clear();
}

RotatingFile::Appended RotatingFile::AppendLine(std::string_view line) {
    const std::uintmax_t bytes = line.size() + 1;
    bool newlyPastLimit = false;
    if (rotates_ && size_ > 0 && size_ + bytes > limit_) {
        const bool failedBefore = !rotationFailure_.empty();
        if (!Rotate()) {
            if (size_ + bytes > Ceiling()) {
                return Appended::AtCeiling;
            }
            newlyPastLimit = !failedBefore;
        }
        if (fd_ < 0) {
            return Appended::Failed;
        }
    }
    std::string text;
    text.reserve(line.size() + 1);
    text += line;
    text += '\n';
    if (!WriteAll(text)) {
        return Appended::Failed;
    }
    size_ += bytes;
    return newlyPastLimit ? Appended::PastLimit : Appended::Yes;
}

bool RotatingFile::WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::filesystem::path RotatingFile::PreviousPath(const std::filesystem::path& path) {
    std::filesystem::path previous = path;
    previous += ".1";
    return previous;
}

// False when the file could not be moved to "<name>.1"; it then stays open as it was, so no line
// is lost.
bool RotatingFile::Rotate() {
    std::error_code error;
    std::filesystem::rename(path_, PreviousPath(path_), error);
    if (error) {
        rotationFailure_ =
            "cannot make " + QuotedPath(PreviousPath(path_)) + ": " + error.message();
        return false;
    }
    rotationFailure_.clear();
    ::close(fd_);
    std::string reason;
    fd_ = OpenForAppend(path_, reason, rotates_);
    size_ = 0;
    return true;
}

}  // namespace engine
