#include "platform/services/RotatingFile.hpp"

#include <system_error>

namespace engine {

bool RotatingFile::Open(const std::filesystem::path& path, std::uintmax_t limit) {
    Close();
    file_.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!file_.is_open()) {
        return false;
    }
    path_ = path;
    limit_ = limit;
    std::error_code error;
    // Devices and pipes have no size; they are never rotated.
    size_ =
        std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error) : 0;
    if (error) {
        size_ = 0;
    }
    return true;
}

void RotatingFile::Close() {
    if (file_.is_open()) {
        file_.close();
    }
    file_.clear();
    path_.clear();
    size_ = 0;
}

bool RotatingFile::AppendLine(std::string_view line) {
    const std::uintmax_t bytes = line.size() + 1;
    if (size_ > 0 && size_ + bytes > limit_) {
        Rotate();
    }
    file_.write(line.data(), static_cast<std::streamsize>(line.size()));
    file_.put('\n');
    file_.flush();
    size_ += bytes;
    return static_cast<bool>(file_);
}

std::filesystem::path RotatingFile::PreviousPath(const std::filesystem::path& path) {
    std::filesystem::path previous = path;
    previous += ".1";
    return previous;
}

void RotatingFile::Rotate() {
    file_.close();
    std::error_code error;
    std::filesystem::rename(path_, PreviousPath(path_), error);
    // Without a rename the file starts afresh in place: a full log is worth less than a
    // bounded one on a phone's storage.
    file_.open(path_, std::ios::out | std::ios::binary | (error ? std::ios::trunc : std::ios::app));
    size_ = 0;
}

}  // namespace engine
