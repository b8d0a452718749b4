#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace roadplan {

struct CommandLine {
    int level = 1;
    int stage = 1;
    std::uint64_t seed = 1;
    std::vector<std::pair<std::string, std::string>> sets;  // in the order given
    bool json = false;
    std::optional<std::string> svgFile;
    std::optional<int> checkPlans;
    std::optional<std::string> assetsDir;
    bool help = false;
};

// A check of a million plans takes about a minute; more is a typing slip, not a wish to wait.
inline constexpr int kMostCheckedPlans = 1000000;

// Throws UsageError for an unknown option, a missing or malformed value, or options that do
// not go together.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The arguments that make another run use the same settings: --assets and every --set.
std::string SettingsArguments(const CommandLine& commandLine);

// What the game would do differently with the level and stage asked for: a level below 1 is
// played with the limits of level 1, and the game has no stage outside 1 to 3.
std::vector<std::string> SpecialCaseWarnings(const CommandLine& commandLine);

extern const char* const kUsage;

}  // namespace roadplan
