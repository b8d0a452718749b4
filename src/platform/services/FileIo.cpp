#include "platform/services/FileIo.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <ostream>
#include <streambuf>
#include <string>

namespace engine {
namespace {

// Call right after the failing system call: errno is read before anything can change it.
FileResult SystemFailure(std::string_view action, const std::filesystem::path& path) {
    const int error = errno;
    std::string message(action);
    message += ' ';
    message += QuotedPath(path);
    message += ": ";
    message += std::strerror(error);
    return FileResult::Failure(std::move(message));
}

// Closes on scope exit so that every early return releases the descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    // A copy would hold the same number, and both destructors would close it.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }

    // close() can report a late write error (NFS, quotas), so the writer checks it.
    int Close() {
        const int result = ::close(fd_);
        // Cleared even when close() fails, so the destructor does not close the number again; by
        // then it could belong to another open file.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// write() may take only part of what it is given, so the view shrinks by the count taken until
// nothing is left: of 10 bytes with 4 taken, the next call offers the remaining 6. Empty contents
// succeed without a call.
FileResult WriteAll(int fd, std::string_view contents, const std::filesystem::path& path) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            // A signal arrived before any byte was taken, so the same bytes are offered again.
            if (errno == EINTR) {
                continue;
            }
            return SystemFailure("cannot write", path);
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return FileResult::Success();
}

// A rename changes the folder's entry, which syncing the file itself does not cover; this makes
// the new name durable.
FileResult SyncFolder(const std::filesystem::path& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) {
        return SystemFailure("cannot open folder", folder);
    }
    // Some file systems cannot sync a folder at all (EINVAL); the rename is then as durable as
    // that file system allows, and reporting it would fail every write there.
    if (::fsync(dir.Get()) != 0 && errno != EINVAL) {
        return SystemFailure("cannot sync folder", folder);
    }
    return FileResult::Success();
}

// Buffers a stream's bytes into a descriptor. A failed write is kept and the stream is told
// (no more bytes taken), so a writer such as an archive notices it at once.
class DescriptorBuffer : public std::streambuf {
public:
    DescriptorBuffer(int fd, const std::filesystem::path& path) : fd_(fd), path_(path) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

    const FileResult& Result() const { return result_; }

protected:
    // Called when the buffer is full, or with eof when there is only something to flush. Draining
    // empties the buffer, so the character that did not fit has room as the first of the next
    // 4096.
    int_type overflow(int_type ch) override {
        if (!Drain()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        // With eof passed in, returning it unchanged would read as failure, so not_eof turns it
        // into another value.
        return traits_type::not_eof(ch);
    }

    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain() {
        // After one failure nothing more is written, so the first error stays in the result and no
        // later bytes land after a gap.
        if (!result_) {
            return false;
        }
        result_ = WriteAll(
            fd_, std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())), path_);
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return result_.ok;
    }

    int fd_;
    // A reference, so the path must outlive the buffer; it is used to name the file in a write
    // error.
    const std::filesystem::path& path_;
    std::array<char, 4096> buffer_{};
    FileResult result_;
};

// Runs the writer against a stream over the descriptor and turns every way it can fail into a
// result: a standard exception, a refused write, or a stream left in a failed state.
FileResult StreamInto(int fd, const std::filesystem::path& path, const StreamWriter& write) {
    DescriptorBuffer buffer(fd, path);
    std::ostream stream(&buffer);
    try {
        write(stream);
    } catch (const std::exception& failure) {
        std::string message = failure.what();
        // A writer may throw because the disk refused bytes; its own text alone would hide the
        // system's reason.
        if (!buffer.Result()) {
            message += ": " + buffer.Result().error;
        }
        return FileResult::Failure(std::move(message));
    }
    // Up to 4096 bytes can still sit in the buffer, and its destructor does not write them out.
    // The check for errors has to come after this.
    stream.flush();
    if (!buffer.Result()) {
        return buffer.Result();
    }
    // Reached when the stream failed without a write error, for example because the writer set a
    // failure state itself. The system's reason, when there is one, was returned above.
    if (!stream) {
        return FileResult::Failure("cannot write " + QuotedPath(path) + ": the stream failed");
    }
    return FileResult::Success();
}

// Writes the new contents into the open temporary file.
using DescriptorWriter = std::function<FileResult(int fd, const std::filesystem::path& temporary)>;

FileResult WriteAndSync(const std::filesystem::path& temporary, const DescriptorWriter& write) {
    Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.Valid()) {
        return SystemFailure("cannot create", temporary);
    }
    if (FileResult written = write(file.Get(), temporary); !written) {
        return written;
    }
    // The data must be on disk before the caller renames the file; otherwise a power loss could
    // leave the new name pointing at missing contents.
    if (::fsync(file.Get()) != 0) {
        return SystemFailure("cannot sync", temporary);
    }
    // Closed by hand because the destructor ignores the result of close().
    if (file.Close() != 0) {
        return SystemFailure("cannot close", temporary);
    }
    return FileResult::Success();
}

FileResult ReplaceAtomically(const std::filesystem::path& path,
                             const std::filesystem::path& temporary,
                             const DescriptorWriter& write) {
    FileResult result = WriteAndSync(temporary, write);
    if (result && ::rename(temporary.c_str(), path.c_str()) != 0) {
        result = SystemFailure("cannot rename into place", temporary);
    }
    if (!result) {
        ::unlink(temporary.c_str());
        return result;
    }
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    return SyncFolder(folder);
}

}  // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    return temporary;
}

std::filesystem::path UniqueTemporaryPathFor(const std::filesystem::path& path) {
    std::filesystem::path temporary = TemporaryPathFor(path);
    temporary += "." + std::to_string(::getpid());
    return temporary;
}

void TreatFileSizeLimitAsWriteError() {
    std::signal(SIGXFSZ, SIG_IGN);
}

std::string_view SpecialFileKind(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO (named pipe)";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    // A regular file's mode would also end up here, so callers test S_ISREG first, as
    // ReadFileBytes does.
    return "a special file";
}

std::string QuotedPath(const std::filesystem::path& path) {
    // Built by appending: GCC 12 gives a false -Wrestrict for "\"" + std::string at -O3.
    std::string quoted;
    quoted.reserve(path.native().size() + 2);
    quoted += '"';
    quoted += path.native();
    quoted += '"';
    return quoted;
}

// Uses a larger unit only when it divides evenly, so no size is rounded: 1048576 gives "1 MiB",
// 1572864 gives "1536 KiB" and 1500 stays "1500 bytes".
std::string SizeText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kKiB = 1024;
    if (bytes >= kKiB * kKiB && bytes % (kKiB * kKiB) == 0) {
        return std::to_string(bytes / (kKiB * kKiB)) + " MiB";
    }
    if (bytes >= kKiB && bytes % kKiB == 0) {
        return std::to_string(bytes / kKiB) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

FileBytes ReadFileBytes(const std::filesystem::path& path, const ReadLimit& limit) {
    FileBytes result;
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer; the
    // flag changes nothing for the regular files that get past the check below.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.Valid()) {
        const int error = errno;
        result.fault = error == ENOENT ? ReadFault::Missing : ReadFault::Unreadable;
        result.error = std::strerror(error);
        return result;
    }
    struct stat status {};
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // the name is replaced in between.
    if (::fstat(file.Get(), &status) != 0) {
        result.fault = ReadFault::Unreadable;
        result.error = std::strerror(errno);
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.fault = ReadFault::NotRegular;
        result.error = std::string(SpecialFileKind(status.st_mode)) + ", not a regular file";
        return result;
    }
    const std::string tooLarge =
        "over " + SizeText(limit.bytes) + ", the limit for " + std::string(limit.kind);
    // Refuses a file already too large before reading any of it; one of exactly the limit is
    // accepted.
    if (static_cast<std::uintmax_t>(status.st_size) > limit.bytes) {
        result.fault = ReadFault::TooLarge;
        result.error = tooLarge;
        return result;
    }
    // Collected apart from the result, so a read that fails midway leaves result.bytes absent and
    // not partly filled. An empty file gives a present, empty string.
    std::string bytes;
    std::array<char, 8192> buffer{};
    for (;;) {
        const ssize_t count = ::read(file.Get(), buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.fault = ReadFault::Unreadable;
            result.error = std::strerror(errno);
            return result;
        }
        if (count == 0) {
            break;
        }
        // A file that grows while it is read still stops at the limit.
        if (bytes.size() + static_cast<std::size_t>(count) > limit.bytes) {
            result.fault = ReadFault::TooLarge;
            result.error = tooLarge;
            return result;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
    }
    result.bytes = std::move(bytes);
    return result;
}

FileResult WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    return WriteFileAtomically(path, contents, TemporaryPathFor(path));
}

FileResult WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                               const std::filesystem::path& temporary) {
    return ReplaceAtomically(path, temporary, [&](int fd, const std::filesystem::path& temporary) {
        return WriteAll(fd, contents, temporary);
    });
}

FileResult WriteStreamAtomically(const std::filesystem::path& path, const StreamWriter& write) {
    return ReplaceAtomically(path, TemporaryPathFor(path),
                             [&](int fd, const std::filesystem::path& temporary) {
                                 return StreamInto(fd, temporary, write);
                             });
}

// Works on the file itself, with no temporary file and no sync, so the old contents are gone as
// soon as the open succeeds.
FileResult CreateOrTruncateFile(const std::filesystem::path& path) {
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.Valid()) {
        return SystemFailure("cannot create", path);
    }
    if (file.Close() != 0) {
        return SystemFailure("cannot close", path);
    }
    return FileResult::Success();
}

}  // namespace engine
