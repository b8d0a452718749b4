#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/FileIo.hpp"
#include "platform/services/Log.hpp"

namespace engine {

// The folder of files shipped unchanged with the game (assets/raw). Paths are used as given:
// callers build them with Join(Root(), name).
class RawFiles {
public:
    RawFiles(std::filesystem::path root, Log& log) : root_(std::move(root)), log_(log) {}

    const std::filesystem::path& Root() const { return root_; }

    static std::filesystem::path Join(const std::filesystem::path& folder,
                                      const std::filesystem::path& name) {
        return folder / name;
    }

    // True when anything is at the path, even a folder or a device: ReadLines then says what it
    // is instead of the file being taken for missing.
    bool Exists(const std::filesystem::path& path) const;

    // The text lines of the file (see SplitLines); absent, with an error line naming the file
    // and the reason, when it is not a regular file of at most kReadLimit or cannot be read.
    std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& path) const;

    // The bytes of a regular file of at most kReadLimit, or the fault; nothing is logged.
    FileBytes ReadBytes(const std::filesystem::path& path) const;

    // Removes "<name>.tmp" that a save interrupted by a kill left beside the file.
    void RemoveStaleTemporary(const std::filesystem::path& path) const;

    // Creates the file or empties an existing one; false, with an error line, on failure.
    bool CreateFile(const std::filesystem::path& path) const;

    // Replaces the file with what `write` streams out (a serialiser's record), atomically: on
    // any failure the old file stays as it was. The caller reports the failure.
    FileResult WriteBinary(const std::filesystem::path& path, const StreamWriter& write) const;

    // Adds one line at the end of a text file (creating it), atomically like WriteBinary; a last
    // line without a line end gets one first, so the new line never joins it.
    FileResult AppendLine(const std::filesystem::path& path, std::string_view line) const;

    // The designers' files hold a few hundred short figures.
    static constexpr ReadLimit kReadLimit{"a raw file", 4 * 1024 * 1024};

private:
    std::filesystem::path root_;
    Log& log_;
};

}  // namespace engine
