#pragma once

#include <filesystem>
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

// Creates the file, or empties it when it exists.
FileResult CreateOrTruncateFile(const std::filesystem::path& path);

}  // namespace engine
