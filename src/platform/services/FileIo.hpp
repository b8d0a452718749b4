#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Outcome of a file operation: on failure, what failed and why, ready for a log line.
struct FileResult {
    bool ok = true;
    std::string error;

    static FileResult Success() { return {}; }
    static FileResult Failure(std::string error) { return {false, std::move(error)}; }
    explicit operator bool() const { return ok; }
};

// The path in double quotes, as log lines name files.
std::string QuotedPath(const std::filesystem::path& path);

// What a file that is not a regular one is, from its stat mode: "a folder", "a FIFO (named
// pipe)", "a character device", ...
std::string_view SpecialFileKind(mode_t mode);

// How much a reader takes of one kind of file, and the kind's name for the line that refuses a
// larger one ("over 1 MiB, the limit for a preference file").
struct ReadLimit {
    std::string_view kind;
    std::uintmax_t bytes = 0;
};

// "1 MiB", "64 KiB" or "300 bytes".
std::string SizeText(std::uintmax_t bytes);

enum class ReadFault {
    None,
    Missing,     // no such file
    NotRegular,  // a folder, a FIFO, a device or a socket
    TooLarge,    // over the reader's limit
    Unreadable,  // the system refused to open or read it (permission, I/O error)
};

struct FileBytes {
    std::optional<std::string> bytes;  // absent when the file could not be read
    ReadFault fault = ReadFault::None;
    std::string error;  // why, ready to follow "cannot read FILE: " in a log line

    bool Missing() const { return fault == ReadFault::Missing; }
};

// The whole of a regular file of at most `limit.bytes`. Anything else is refused without
// blocking: the file is opened non-blocking and checked before a byte is read, so a FIFO with no
// writer, a link to /dev/zero or a folder costs one system call and a clear reason.
FileBytes ReadFileBytes(const std::filesystem::path& path, const ReadLimit& limit);

// "<name>.tmp", where an atomic write builds the new file before renaming it into place.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

// "<name>.tmp.<process id>": a temporary name no other running process uses, for a file that
// two instances of the game may replace (each under a lock, one at a time within a process).
std::filesystem::path UniqueTemporaryPathFor(const std::filesystem::path& path);

// Replaces `path` with `contents` so that a crash or power loss leaves either the old or the new
// file, never a torn one: write "<name>.tmp" beside it, fsync it, rename it over the old file,
// fsync the folder. On failure the old file is untouched and the temporary file is removed.
FileResult WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);
// The same, building the new file at `temporary`.
FileResult WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                               const std::filesystem::path& temporary);

// A write past a file-size limit (ulimit -f) fails with EFBIG like any other failed write,
// instead of the SIGXFSZ that would end the process with a torn file; called once at start.
void TreatFileSizeLimitAsWriteError();

// Writes the bytes of a stream; it may throw, and a refused byte makes the stream report it.
using StreamWriter = std::function<void(std::ostream& out)>;

// WriteFileAtomically for bytes a writer streams out (a serialiser's archive). A write error or
// an exception from the writer leaves the old file untouched, the temporary file removed, and
// the failure (the exception's text, then the system's reason) in the result.
FileResult WriteStreamAtomically(const std::filesystem::path& path, const StreamWriter& write);

// Creates the file, or empties it when it exists.
FileResult CreateOrTruncateFile(const std::filesystem::path& path);

}  // namespace engine
