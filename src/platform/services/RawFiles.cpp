/*
 * Reads, creates and rewrites small files at paths the caller has already joined; the root folder
 * plays no part here. Reads share one size limit, and writes that carry content replace the file
 * atomically. Some methods log their faults, others hand them back in the result.
 */
#include "platform/services/RawFiles.hpp"

#include <system_error>

#include "platform/services/FileIo.hpp"
#include "platform/services/StaleTemporary.hpp"
#include "platform/services/TextLines.hpp"

namespace engine {

bool RawFiles::Exists(const std::filesystem::path& path) const {
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::optional<std::vector<std::string>> RawFiles::ReadLines(
    const std::filesystem::path& path) const {
    const FileBytes file = ReadFileBytes(path, kReadLimit);
    if (!file.bytes) {
        log_.Error("cannot read raw file " + QuotedPath(path) + ": " + file.error);
        return std::nullopt;
    }
    return SplitLines(*file.bytes);
}

FileBytes RawFiles::ReadBytes(const std::filesystem::path& path) const {
    return ReadFileBytes(path, kReadLimit);
}

void RawFiles::RemoveStaleTemporary(const std::filesystem::path& path) const {
    engine::RemoveStaleTemporary(path, log_);
}

bool RawFiles::CreateFile(const std::filesystem::path& path) const {
    const FileResult created = CreateOrTruncateFile(path);
    if (!created) {
        log_.Error(created.error);
    }
    return created.ok;
}

FileResult RawFiles::WriteBinary(const std::filesystem::path& path,
                                 const StreamWriter& write) const {
    return WriteStreamAtomically(path, write);
}

FileResult RawFiles::AppendLine(const std::filesystem::path& path, std::string_view line) const {
    const FileBytes file = ReadFileBytes(path, kReadLimit);
    // A missing file starts as empty text, but another fault must stop here, or the rewrite below
    // would replace the unread contents with the one new line.
    if (!file.bytes && !file.Missing()) {
        return FileResult::Failure("cannot read " + QuotedPath(path) + ": " + file.error);
    }
    std::string text = file.bytes.value_or(std::string());
    // Appending "b" to "a" gives "a\nb\n"; a final '\r' counts as a line end too.
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') {
        text += '\n';
    }
    text += line;
    text += '\n';
    return WriteFileAtomically(path, text);
}

}  // namespace engine
