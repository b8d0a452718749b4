/*
 * Sorts a stream of JSON lines into deaths and seconds per level. ReadAnalytics parses line by
 * line and hands each object to Take, which adds to the plays, passes over the event or returns a
 * reason. A reason becomes a fault with the source name and line number, and reading goes on with
 * the next line. LevelOf decides for both kinds of event which names count as levels.
 */
#include "AnalyticsQueue.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

namespace difficulty {

namespace {

using nlohmann::json;

// The level of a name made of four or more digits, as the game names its levels.
std::optional<int> LevelOf(const std::string& digits) {
    int level = 0;
    // from_chars stops at the first character that is no digit and reports overflow through
    // `error`, so `end` must also reach the end of the text: "0012" gives 12, while "12", "0012a"
    // and "0000" are refused.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (digits.size() < 4 || error != std::errc() || end != digits.data() + digits.size() ||
        level < 1) {
        return std::nullopt;
    }
    return level;
}

// Takes one event into `plays`; why it cannot, or nothing.
std::optional<std::string> Take(const json& event, AnalyticsPlays& plays) {
    if (!event.contains("type") || !event["type"].is_string()) {
        return "\"type\" is not a text";
    }
    const std::string type = event["type"].get<std::string>();
    const std::string name = event.contains("name") && event["name"].is_string()
                                 ? event["name"].get<std::string>()
                                 : std::string();
    if (type == "progression" && event.value("status", std::string()) == "complete") {
        const std::optional<int> level = LevelOf(name);
        if (!level) {
            return "a level completion named \"" + name.substr(0, 16) + "\", not a level number";
        }
        // is_number_integer refuses a score written as 3.0. The range is checked as long long, so
        // the later conversion to int cannot overflow.
        if (!event.contains("score") || !event["score"].is_number_integer() ||
            event["score"].get<long long>() < 0 || event["score"].get<long long>() > 1'000'000) {
            return "the completion of level " + std::to_string(*level) +
                   " has no count of deaths as its score";
        }
        plays.levels[*level].deaths.push_back(event["score"].get<int>());
        return std::nullopt;
    }
    if (type == "design" && name.starts_with("timeOn")) {
        // "timeOn" is six characters long, so "timeOn0012" leaves "0012".
        const std::optional<int> level = LevelOf(name.substr(6));
        if (!level) {
            return "\"" + name.substr(0, 16) + "\" does not name a level";
        }
        if (!event.contains("value") || !event["value"].is_number() ||
            !std::isfinite(event["value"].get<double>()) || event["value"].get<double>() < 0.0) {
            return "\"" + name + "\" has no seconds as its value";
        }
        plays.levels[*level].seconds.push_back(event["value"].get<double>());
    }
    return std::nullopt;
}

}  // namespace

AnalyticsPlays ReadAnalytics(std::istream& in, const std::string& name) {
    AnalyticsPlays plays;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        // Blank lines, including a lone '\r' from a CRLF file opened in binary mode, are skipped
        // but still counted, so `number` matches the line in the file.
        if (text.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        const std::string where = name + ": line " + std::to_string(number) + ": ";
        // The false turns parse exceptions off: a broken line comes back as a discarded value and
        // does not end the read.
        const json event = json::parse(text, nullptr, false);
        if (event.is_discarded() || !event.is_object()) {
            plays.faults.push_back(where + "not a JSON object");
            continue;
        }
        if (const std::optional<std::string> fault = Take(event, plays)) {
            plays.faults.push_back(where + *fault);
        }
    }
    return plays;
}

AnalyticsPlays ReadAnalytics(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        AnalyticsPlays plays;
        plays.faults.push_back(file.string() + ": cannot be read");
        return plays;
    }
    return ReadAnalytics(in, file.string());
}

}  // namespace difficulty
