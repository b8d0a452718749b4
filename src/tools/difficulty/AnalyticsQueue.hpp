#pragma once

#include <filesystem>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace difficulty {

// What real players left in the analytics queue about one level: the deaths each completion
// reported as its score, and the seconds of its "timeOn" event.
struct LevelPlays {
    std::vector<int> deaths;
    std::vector<double> seconds;
};

struct AnalyticsPlays {
    std::map<int, LevelPlays> levels;
    // "FILE: line N: what is wrong", one per line that was left out.
    std::vector<std::string> faults;
};

// Reads the JSON lines the game appends to its analytics queue (one or more players' files put
// together); events other than level completions and their times are passed over.
AnalyticsPlays ReadAnalytics(std::istream& in, const std::string& name);
AnalyticsPlays ReadAnalytics(const std::filesystem::path& file);

}  // namespace difficulty
