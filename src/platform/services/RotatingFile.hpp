#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/services/FileIo.hpp"

namespace engine {

// A file of lines that a device keeps bounded: once the next line would take it past the size
// limit, it is renamed to "<name>.1" (replacing the previous one) and started afresh, so at
// most two files of about the limit each exist. Every line goes to the system as it is written.
//
// When "<name>.1" cannot be made (a folder of that name, a read-only folder), nothing is cut or
// dropped: the file grows past the limit, up to kCeilingFactor times it, and the caller is told
// once so it can say so. At the ceiling no more lines are taken.
class RotatingFile {
public:
    static constexpr std::uintmax_t kDefaultLimit = 1024 * 1024;
    static constexpr std::uintmax_t kCeilingFactor = 4;

    enum class Appended {
        Yes,
        PastLimit,  // written, but the rotation failed: RotationFailure() says why
        AtCeiling,  // not written: the file is at its ceiling and cannot be rotated
        Failed,     // not written: the system refused the write (errno tells why)
    };

    RotatingFile() = default;
    RotatingFile(const RotatingFile&) = delete;
    RotatingFile& operator=(const RotatingFile&) = delete;
    ~RotatingFile() { Close(); }

    // Opens for appending without ever blocking: a FIFO, a socket or a folder in its place is
    // refused with the reason.
    FileResult Open(const std::filesystem::path& path, std::uintmax_t limit = kDefaultLimit);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::filesystem::path& Path() const { return path_; }

    // Writes the line and a line end. PastLimit comes once per failed rotation, not per line.
    Appended AppendLine(std::string_view line);
    const std::string& RotationFailure() const { return rotationFailure_; }
    std::uintmax_t Ceiling() const { return limit_ * kCeilingFactor; }

    // "<name>.1", where the previous file goes.
    static std::filesystem::path PreviousPath(const std::filesystem::path& path);

private:
    bool Rotate();
    bool WriteAll(std::string_view bytes);

    int fd_ = -1;
    std::filesystem::path path_;
    std::uintmax_t limit_ = kDefaultLimit;
    std::uintmax_t size_ = 0;
    bool rotates_ = false;
    std::string rotationFailure_;
};

}  // namespace engine
