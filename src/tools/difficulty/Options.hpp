#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "autoplay/PlayerModel.hpp"

namespace difficulty {

enum class Command { Curve, Check, Analytics };

struct StagePick {
    int level = 1;
    int stage = 1;
};

struct Options {
    Command command = Command::Curve;
    std::filesystem::path input;  // the sweep's report, or an analytics queue
    std::filesystem::path outputDir;
    int levelFrom = 1;
    int levelTo = 200;
    std::vector<StagePick> sample{{10, 1}, {60, 2}, {120, 3}, {200, 1}};
    std::vector<autoplay::Skill> skills{autoplay::kSkills.begin(), autoplay::kSkills.end()};
    std::filesystem::path assets;  // the game's assets for the noisy bot; empty: the source tree's
    int tries = 200;
    int jobs = 1;
};

// The options, or a message saying which argument is wrong.
std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace difficulty
