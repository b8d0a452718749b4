/*
 * Offers replacements for the preference store and the platform log that live in memory, so a run
 * can be given its level and stage and its log lines can be inspected afterwards.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "levelgen/Services.hpp"

namespace levelgen {

// Preferences held in memory, for tests and tools.
class MapPrefs final : public PrefsReader {
public:
    // Starts without keys, so GetInt returns the caller's fallback until Set is used.
    MapPrefs() = default;
    MapPrefs(int level, int stage);

    void Set(std::string_view key, int value);
    void Erase(std::string_view key);
    int GetInt(std::string_view key, int fallback) const override;

private:
    // The transparent comparator std::less<> allows lookups by string_view without a temporary
    // string.
    std::map<std::string, int, std::less<>> values;
};

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;

    friend bool operator==(const LogLine&, const LogLine&) = default;
};

// Keeps every line written to it, in order.
class RecordingLog final : public GeneratorLog {
public:
    void Info(std::string_view text) override;
    void Warning(std::string_view text) override;
    void Error(std::string_view text) override;

    // Refers to the live list: later writes and Clear show through it, so copy it to keep a
    // snapshot.
    const std::vector<LogLine>& Lines() const { return lines; }
    int Count(std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    std::vector<LogLine> lines;
};

}  // namespace levelgen
