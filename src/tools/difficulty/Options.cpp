/*
 * Turns the command line into an Options value or a message about the first argument that is
 * wrong. ParseOptions reads the command, input and output folder by position, then walks the rest
 * as name and value pairs, handing each value to a small parser that answers whether it was good.
 * Options that are not given keep the defaults of the struct.
 */
#include "Options.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

namespace difficulty {

const char* const kUsage =
    "usage: difficulty curve REPORT DIR [--levels A-B]\n"
    "       difficulty check REPORT DIR [--sample L/S,L/S,...] [--skills NAME,...] [--tries N]\n"
    "                        [--jobs N] [--assets DIR]\n"
    "       difficulty analytics QUEUE DIR\n"
    "curve: from a fairness sweep's report, the expected deaths per level for three skills in\n"
    "  both modes (DIR/difficulty.svg, DIR/curve.tsv) and the levels much harder than their\n"
    "  neighbours (DIR/spikes.md).\n"
    "check: a noisy bot plays the sample stages N times each for each skill; its pass rate\n"
    "  against the model's (DIR/agreement.md).\n"
    "analytics: the deaths per level that real players reported in an analytics queue file\n"
    "  (DIR/analytics.svg, DIR/analytics.tsv).\n";

namespace {

// Accepts whole numbers from 1 and nothing around them: "12" gives 12, while "", "0", "-3", "12a"
// and a number too large for int give nullopt.
std::optional<int> Number(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // `<=` lets a separator at the end yield a last empty part: "a," gives "a" and "". Empty text
    // gives one empty part, so callers can use front() and back() without a check.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        parts.push_back(text.substr(start, end - start));
        // Without a further separator `end` is the text's size, so this steps past it and ends the
        // loop.
        start = end + 1;
    }
    return parts;
}

bool ParseRange(const std::string& text, int& from, int& to) {
    const std::vector<std::string> ends = Split(text, '-');
    const std::optional<int> first = Number(ends.front());
    // A single level is a range of one: "7" means 7 to 7. In "5-" the second part is empty and is
    // refused by Number.
    const std::optional<int> last = ends.size() == 2 ? Number(ends.back()) : first;
    if (ends.size() > 2 || !first || !last || *first > *last) {
        return false;
    }
    // Written only once both ends are good, so a refused range leaves the caller's values as they
    // were.
    from = *first;
    to = *last;
    return true;
}

bool ParseSample(const std::string& text, std::vector<StagePick>& sample) {
    // The given list replaces the default sample instead of adding to it.
    sample.clear();
    for (const std::string& pick : Split(text, ',')) {
        const std::vector<std::string> parts = Split(pick, '/');
        const std::optional<int> level = Number(parts.front());
        const std::optional<int> stage = parts.size() == 2 ? Number(parts.back()) : std::nullopt;
        if (!level || !stage) {
            return false;
        }
        sample.push_back({*level, *stage});
    }
    return true;
}

// Names must match a known skill exactly, case included. The order given is kept, and a name given
// twice is added twice.
bool ParseSkills(const std::string& text, std::vector<autoplay::Skill>& skills) {
    skills.clear();
    for (const std::string& name : Split(text, ',')) {
        const auto known = std::find_if(autoplay::kSkills.begin(), autoplay::kSkills.end(),
                                        [&](const autoplay::Skill& s) { return s.name == name; });
        if (known == autoplay::kSkills.end()) {
            return false;
        }
        skills.push_back(*known);
    }
    return true;
}

}  // namespace

std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& args) {
    Options options;
    if (args.size() < 3) {
        return std::string("expected a command, an input file and an output folder");
    }
    if (args[0] == "curve") {
        options.command = Command::Curve;
    } else if (args[0] == "check") {
        options.command = Command::Check;
    } else if (args[0] == "analytics") {
        options.command = Command::Analytics;
    } else {
        return args[0] + ": not a command (curve, check or analytics)";
    }
    options.input = args[1];
    options.outputDir = args[2];
    // Two arguments per step, a name and its value. When an option is repeated, the later value
    // wins.
    for (std::size_t i = 3; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) {
            return name + " needs a value";
        }
        const std::string& value = args[i + 1];
        bool good = false;
        // The command is tested together with the name, so "--levels" after "check" falls through
        // to the last branch and is reported as not an option of that command.
        if (name == "--levels" && options.command == Command::Curve) {
            good = ParseRange(value, options.levelFrom, options.levelTo);
        } else if (name == "--sample" && options.command == Command::Check) {
            good = ParseSample(value, options.sample);
        } else if (name == "--skills" && options.command == Command::Check) {
            good = ParseSkills(value, options.skills);
        } else if (name == "--tries" && options.command == Command::Check) {
            good = Number(value).has_value();
            // The 0 for a bad number never reaches the caller, because `good` is false then and
            // the message is returned instead.
            options.tries = Number(value).value_or(0);
        } else if (name == "--assets" && options.command == Command::Check) {
            options.assets = value;
            good = !value.empty();
        } else if (name == "--jobs" && options.command == Command::Check) {
            good = Number(value).has_value();
            options.jobs = Number(value).value_or(0);
        } else {
            return name + ": not an option of " + args[0];
        }
        if (!good) {
            return "bad value for " + name + ": " + value;
        }
    }
    return options;
}

}  // namespace difficulty
