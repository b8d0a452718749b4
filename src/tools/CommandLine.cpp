/*
 * Parses the arguments in one pass from left to right into a CommandLine, throwing UsageError at
 * the first one it cannot accept. Conflicts between options are judged after the pass, so their
 * order does not matter. The settings stay unparsed name and value pairs here, and
 * SettingsArguments can write them back as text for a replay command.
 */
#include "CommandLine.hpp"

#include <charconv>

#include "UsageError.hpp"

namespace roadplan {

const char* const kUsage =
    "usage: roadplan [--level L] [--stage S] [--seed N] [--set NAME=VALUE]... [--json] [--svg "
    "FILE]\n"
    "       roadplan --check N [--seed S] [--set NAME=VALUE]...\n"
    "       common: [--assets DIR] (default: the game's assets folder)\n"
    "settings: movesToTurnMinMax=X,Y safeRoadStartEnd=X,Y closeDistance=N panSize=N\n"
    "          twoOrFourDirections=true|false obstaclesOnTheRoad=N difficulty=N\n"
    "          minimalDistanceBetweenObstacles=N turnOffset=N obstacleTypeFirstLevels=1,3,6\n"
    "          obstacleOrder=SPIKES,RING,... obstaclePrefabs=N\n";

namespace {

constexpr int kGameStages = 3;

template <class Number>
Number ParseNumber(const std::string& option, const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" is caught by ptr != end. A
    // number too large for the type sets ec, and so does a minus sign when the type is unsigned,
    // as for --seed.
    if (ec != std::errc() || ptr != end || text.empty()) {
        throw UsageError(option + " " + text + ": expected an integer");
    }
    return value;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine out;
    bool levelOrStageGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Each call consumes one more argument by advancing `i`, so an option must call it just
        // once. `option` is a reference to the earlier element and still names the option in
        // messages after the advance.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw UsageError(option + ": missing value");
            }
            return args[++i];
        };
        if (option == "--level") {
            out.level = ParseNumber<int>(option, value());
            levelOrStageGiven = true;
        } else if (option == "--stage") {
            out.stage = ParseNumber<int>(option, value());
            levelOrStageGiven = true;
        } else if (option == "--seed") {
            out.seed = ParseNumber<std::uint64_t>(option, value());
        } else if (option == "--set") {
            const std::string& assignment = value();
            const std::size_t equals = assignment.find('=');
            // The first '=' splits the pair, so the value may be empty or contain further '='
            // signs, while "=5" has no name and is refused.
            if (equals == std::string::npos || equals == 0) {
                throw UsageError("--set " + assignment + ": expected NAME=VALUE");
            }
            out.sets.emplace_back(assignment.substr(0, equals), assignment.substr(equals + 1));
        } else if (option == "--json") {
            out.json = true;
        } else if (option == "--svg") {
            out.svgFile = value();
        } else if (option == "--check") {
            out.checkPlans = ParseNumber<int>(option, value());
            if (*out.checkPlans < 1 || *out.checkPlans > kMostCheckedPlans) {
                throw UsageError("--check " + std::to_string(*out.checkPlans) +
                                 ": expected a number of plans from 1 to " +
                                 std::to_string(kMostCheckedPlans));
            }
        } else if (option == "--assets") {
            out.assetsDir = value();
        } else if (option == "--help" || option == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still throws.
            out.help = true;
        } else {
            throw UsageError(option + ": unknown option");
        }
    }
    // The flag is needed because level and stage default to 1: their values alone cannot tell
    // "--level 1" from no option at all.
    if (out.checkPlans && (levelOrStageGiven || out.json || out.svgFile)) {
        throw UsageError(
            "--check chooses its own levels and stages and prints counts only; "
            "drop --level, --stage, --json and --svg");
    }
    return out;
}

std::vector<std::string> SpecialCaseWarnings(const CommandLine& commandLine) {
    std::vector<std::string> warnings;
    // Odd levels and stages only produce a warning; the values in commandLine stay as given.
    if (commandLine.level < 1) {
        warnings.push_back("level " + std::to_string(commandLine.level) +
                           " is below 1; the game plays it with the limits of level 1");
    }
    if (commandLine.stage < 1 || commandLine.stage > kGameStages) {
        warnings.push_back("stage " + std::to_string(commandLine.stage) + " is outside 1 to " +
                           std::to_string(kGameStages) + "; the game never plays it");
    }
    return warnings;
}

std::string SettingsArguments(const CommandLine& commandLine) {
    std::string out;
    // Each argument brings its own leading space, so the result can be appended directly to a
    // command and is empty when no setting was given.
    if (commandLine.assetsDir) {
        out += " --assets " + *commandLine.assetsDir;
    }
    for (const auto& [name, value] : commandLine.sets) {
        out += " --set " + name + "=" + value;
    }
    return out;
}

}  // namespace roadplan
