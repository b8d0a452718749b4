#include "platform/services/Log.hpp"

#include <cerrno>
#include <cstring>

#include <iostream>
#include "platform/services/FileIo.hpp"
#include "platform/services/KeepLatest.hpp"
#include "platform/services/StorageSync.hpp"

namespace engine {
namespace {

std::string FormatLine(LogLevel level, std::string_view text) {
    std::string line;
    line.reserve(text.size() + 12);
    line += '[';
    line += LogLevelName(level);
    line += "] ";
    // Control bytes (from a corrupt file, say) are written as \xNN: raw, they could clear or
    // retitle the terminal the log is read in.
    constexpr std::string_view kHex = "0123456789abcdef";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0x0F];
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
    KeepLatest(lines_, kKeptEntries);
    lines_.push_back({level, std::string(text)});
    ++written_;
    const std::string line = FormatLine(level, text);
    if (echoToStderr_) {
        std::cerr << line << '\n';
    }
    if (file_.IsOpen()) {
        WriteToFile(line);
    }
}

bool Log::OpenFile(const std::filesystem::path& path, std::uintmax_t sizeLimit) {
    CloseFile();
    errno = 0;
    if (!file_.Open(path, sizeLimit)) {
        const int reason = errno;
        Error("cannot open log file " + QuotedPath(path) + ": " +
              (reason != 0 ? std::strerror(reason) : "unknown reason"));
        return false;
    }
    return true;
}

void Log::CloseFile() {
    file_.Close();
}

void Log::WriteToFile(const std::string& line) {
    if (!file_.AppendLine(line)) {
        // Report once and stop writing: a full disk must not turn every later entry into two.
        const std::string path = QuotedPath(file_.Path());
        CloseFile();
        Error("cannot write log file " + path + "; the log goes on without it");
        return;
    }
    PersistDataWrites();
}

}  // namespace engine
