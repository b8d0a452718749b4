#include "platform/services/Log.hpp"

#include <cerrno>
#include <cstring>

#include <iostream>
#include "platform/services/FileIo.hpp"
#include "platform/services/StorageSync.hpp"

namespace engine {
namespace {

std::string FormatLine(LogLevel level, std::string_view text) {
    std::string line;
    line.reserve(text.size() + 12);
    line += '[';
    line += LogLevelName(level);
    line += "] ";
    for (char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "unknown";
}

void Log::Write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    const std::string line = FormatLine(level, text);
    if (echoToStderr_) {
        std::cerr << line << '\n';
    }
    if (file_.is_open()) {
        WriteToFile(line);
    }
}

bool Log::OpenFile(const std::filesystem::path& path) {
    CloseFile();
    errno = 0;
    file_.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!file_.is_open()) {
        const int reason = errno;
        Error("cannot open log file " + QuotedPath(path) + ": " +
              (reason != 0 ? std::strerror(reason) : "unknown reason"));
        return false;
    }
    filePath_ = path;
    return true;
}

void Log::CloseFile() {
    if (file_.is_open()) {
        file_.close();
    }
    file_.clear();
    filePath_.clear();
}

void Log::WriteToFile(const std::string& line) {
    file_ << line << '\n';
    file_.flush();
    if (!file_) {
        // Report once and stop writing: a full disk must not turn every later entry into two.
        const std::string path = QuotedPath(filePath_);
        CloseFile();
        Error("cannot write log file " + path + "; the log goes on without it");
        return;
    }
    PersistDataWrites();
}

}  // namespace engine
