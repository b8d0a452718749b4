#include "platform/services/Log.hpp"

#include <iostream>

#include "platform/services/FileIo.hpp"
#include "platform/services/KeepLatest.hpp"
#include "platform/services/ShortText.hpp"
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

// The head of an entry longer than the longest kept, with the length of the whole: a message
// that quoted a huge value whole still costs one short line.
std::string Bounded(std::string_view text) {
    if (text.size() <= Log::kLongestEntry) {
        return std::string(text);
    }
    return CutText(text, Log::kLongestEntry) + " (" + std::to_string(text.size()) +
           " bytes in all)";
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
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
    lines_.push_back({level, Bounded(text)});
    ++written_;
    if (level == LogLevel::Debug && !writeDebug_) {
        return;
    }
    const std::string line = FormatLine(level, lines_.back().text);
    recent_.Add(line);
    if (echoToStderr_) {
        std::cerr << line << '\n';
    }
    if (file_.IsOpen()) {
        WriteToFile(line);
    }
}

bool Log::OpenFile(const std::filesystem::path& path, std::uintmax_t sizeLimit) {
    CloseFile();
    if (const FileResult opened = file_.Open(path, sizeLimit); !opened) {
        Error("cannot open log file " + QuotedPath(path) + ": " + opened.error);
        return false;
    }
    return true;
}

void Log::CloseFile() {
    file_.Close();
}

void Log::WriteToFile(const std::string& line) {
    const std::string path = QuotedPath(file_.Path());
    switch (file_.AppendLine(line)) {
        case RotatingFile::Appended::Yes:
            break;
        case RotatingFile::Appended::PastLimit:
            Warning("log file " + path + " goes past its limit: " + file_.RotationFailure() +
                    "; nothing is cut, up to " + SizeText(file_.Ceiling()));
            break;
        case RotatingFile::Appended::AtCeiling: {
            const std::string why = "log file " + path + " is at its ceiling of " +
                                    SizeText(file_.Ceiling()) + " and cannot be rotated (" +
                                    file_.RotationFailure() + "); the log goes on without it";
            CloseFile();
            Error(why);
            return;
        }
        case RotatingFile::Appended::Failed:
            // Report once and stop writing: a full disk must not turn every later entry into two.
            CloseFile();
            Error("cannot write log file " + path + "; the log goes on without it");
            return;
    }
    PersistDataWrites();
}

}  // namespace engine
