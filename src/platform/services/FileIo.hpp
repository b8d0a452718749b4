#pragma once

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

struct FileBytes {
    std::optional<std::string> bytes;  // absent when the file could not be read
    std::string error;
    bool missing = false;  // the file does not exist, which callers often treat as no error
};

FileBytes ReadFileBytes(const std::filesystem::path& path);

// Replaces `path` with `contents` so that a crash or power loss leaves either the old or the new
// file, never a torn one: write "<name>.tmp" beside it, fsync it, rename it over the old file,
// fsync the folder. On failure the old file is untouched and the temporary file is removed.
FileResult WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

// Writes the bytes of a stream; it may throw, and a refused byte makes the stream report it.
using StreamWriter = std::function<void(std::ostream& out)>;

// WriteFileAtomically for bytes a writer streams out (a serialiser's archive). A write error or
// an exception from the writer leaves the old file untouched, the temporary file removed, and
// the failure (the exception's text, then the system's reason) in the result.
FileResult WriteStreamAtomically(const std::filesystem::path& path, const StreamWriter& write);

// Creates the file, or empties it when it exists.
FileResult CreateOrTruncateFile(const std::filesystem::path& path);

}  // namespace engine
