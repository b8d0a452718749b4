/*
 * Implements the in-memory preferences and log: keys map to integers that can be replaced or
 * removed, and log lines are appended with their level.
 */
#include "levelgen/MemoryServices.hpp"

#include <algorithm>

namespace levelgen {

MapPrefs::MapPrefs(int level, int stage) {
    Set("Level", level);
    Set("Stage", stage);
}

void MapPrefs::Set(std::string_view key, int value) {
    // Setting a key again overwrites its value, so each key has one entry.
    values.insert_or_assign(std::string(key), value);
}

void MapPrefs::Erase(std::string_view key) {
    // Looking up first makes erasing an absent key a no-op, and find takes the view without
    // building a string.
    if (const auto found = values.find(key); found != values.end()) {
        values.erase(found);
    }
}

int MapPrefs::GetInt(std::string_view key, int fallback) const {
    const auto found = values.find(key);
    return found == values.end() ? fallback : found->second;
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enum, which is named like Info.
    return "info";
}

void RecordingLog::Info(std::string_view text) {
    lines.push_back({LogLevel::Info, std::string(text)});
}

void RecordingLog::Warning(std::string_view text) {
    lines.push_back({LogLevel::Warning, std::string(text)});
}

void RecordingLog::Error(std::string_view text) {
    lines.push_back({LogLevel::Error, std::string(text)});
}

// Counts lines whose whole text equals the argument, whatever their level; a partial match does
// not count.
int RecordingLog::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [text](const LogLine& line) { return line.text == text; }));
}

}  // namespace levelgen
