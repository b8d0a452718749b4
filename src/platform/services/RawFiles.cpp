#include "platform/services/RawFiles.hpp"

#include <system_error>

#include "platform/services/FileIo.hpp"
#include "platform/services/TextLines.hpp"

namespace engine {

bool RawFiles::Exists(const std::filesystem::path& path) const {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::optional<std::vector<std::string>> RawFiles::ReadLines(
    const std::filesystem::path& path) const {
    const FileBytes file = ReadFileBytes(path);
    if (!file.bytes) {
        log_.Error("cannot read raw file " + QuotedPath(path) + ": " + file.error);
        return std::nullopt;
    }
    return SplitLines(*file.bytes);
}

bool RawFiles::CreateFile(const std::filesystem::path& path) const {
    const FileResult created = CreateOrTruncateFile(path);
    if (!created) {
        log_.Error(created.error);
    }
    return created.ok;
}

}  // namespace engine
