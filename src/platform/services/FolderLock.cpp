#include "platform/services/FolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// flock, not fcntl: its lock belongs to the open file, so two stores in one process exclude
// each other too, and closing some other descriptor of the file does not drop it.
int LockRetrying(int fd, int operation) {
    int result = 0;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

SaveLock::SaveLock(const std::filesystem::path& lockFile) {
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0 || LockRetrying(fd_, LOCK_EX) != 0) {
        error_ = std::strerror(errno);
    }
}

SaveLock::~SaveLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

FolderClaim::FolderClaim(const std::filesystem::path& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0 && LockRetrying(fd_, LOCK_EX | LOCK_NB) != 0) {
        heldByAnother_ = errno == EWOULDBLOCK;
    }
}

FolderClaim::~FolderClaim() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace engine
