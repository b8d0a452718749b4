#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace engine {

// A file of lines that a device keeps bounded: once the next line would take it past the size
// limit, it is renamed to "<name>.1" (replacing the previous one) and started afresh, so at
// most two files of about the limit each exist. Every line is flushed as it is written.
class RotatingFile {
public:
    static constexpr std::uintmax_t kDefaultLimit = 1024 * 1024;

    // False when the file cannot be opened; errno tells why.
    bool Open(const std::filesystem::path& path, std::uintmax_t limit = kDefaultLimit);
    void Close();
    bool IsOpen() const { return file_.is_open(); }
    const std::filesystem::path& Path() const { return path_; }

    // Writes the line and a line end; false when the write failed (the file stays open).
    bool AppendLine(std::string_view line);

    // "<name>.1", where the previous file goes.
    static std::filesystem::path PreviousPath(const std::filesystem::path& path);

private:
    void Rotate();

    std::ofstream file_;
    std::filesystem::path path_;
    std::uintmax_t limit_ = kDefaultLimit;
    std::uintmax_t size_ = 0;
};

}  // namespace engine
