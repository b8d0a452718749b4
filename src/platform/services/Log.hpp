#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/RecentLogLines.hpp"
#include "platform/services/RotatingFile.hpp"

namespace engine {

// Debug lines are a developer's trail (the editor's clicks): kept in memory like every entry, but
// left out of the terminal and the file unless asked for.
enum class LogLevel { Debug, Info, Warning, Error };

// "debug", "info", "warning" or "error": the tag written in front of every line.
std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;

    bool operator==(const LogLine&) const = default;
};

// The game's log. The latest entries are kept in memory (tests assert on the exact text; a long
// session must not grow without bound), echoed to stderr unless silenced, and appended to a file
// once one is open. An entry whose text spans several lines stays one entry; on stderr and in the
// file its line breaks are written as \n and \r and other control bytes as \xNN, so one entry is
// always one plain line there.
class Log {
public:
    void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    // Appends to the file from now on, flushed per line, rotated at the size limit (the previous
    // file is kept as "game.log.1"). False (and an error entry) when the file cannot be opened;
    // the log then goes on without a file.
    bool OpenFile(const std::filesystem::path& path,
                  std::uintmax_t sizeLimit = RotatingFile::kDefaultLimit);
    void CloseFile();
    bool HasFile() const { return file_.IsOpen(); }

    void SetEchoToStderr(bool echo) { echoToStderr_ = echo; }
    // Debug lines go to the terminal and the file too (--log-debug).
    void SetWriteDebug(bool write) { writeDebug_ = write; }

    // At least the last kKeptEntries entries, oldest first.
    const std::vector<LogLine>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    // Every entry ever written, kept or not: how to tell whether a step logged anything.
    std::uint64_t Written() const { return written_; }
    // The last lines written to the terminal or the file, as written, for a crash report.
    const RecentLogLines& Recent() const { return recent_; }

    static constexpr std::size_t kKeptEntries = 512;
    // Longer entries keep their first kLongestEntry bytes and say how long they were; room for
    // two paths of the longest a system allows.
    static constexpr std::size_t kLongestEntry = 16384;

    static constexpr std::string_view kFileName = "game.log";

private:
    void WriteToFile(const std::string& line);

    std::vector<LogLine> lines_;
    std::uint64_t written_ = 0;
    RecentLogLines recent_;
    RotatingFile file_;
    bool echoToStderr_ = true;
    bool writeDebug_ = false;
};

}  // namespace engine
