/*
 * Turns a tab-separated table of predicted deaths into JSON for the dashboard. CurveJson finds its
 * four columns by their names in the first line, so their order is free and extra columns do no
 * harm. Every path returns a JSON object with the file's name and an array of points, which stays
 * empty when the file or a column is missing. Rows that cannot be used are counted and reported
 * together in one log line.
 */
#include "collector/CurveFile.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "collector/Log.hpp"

namespace collector {
namespace {

// Empty cells are kept, so "a", two tabs and "b" give three columns; an empty line gives one empty
// column.
std::vector<std::string> Columns(const std::string& line) {
    std::vector<std::string> columns;
    std::size_t at = 0;
    for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) {
        columns.push_back(line.substr(at, tab - at));
    }
    columns.push_back(line.substr(at));
    return columns;
}

// Succeeds only when the number takes up the whole cell: "12x" and an empty cell fail.
template <class T>
bool Read(const std::string& text, T& value) {
    auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && stop == text.data() + text.size();
}

}  // namespace

std::string CurveJson(const std::filesystem::path& file) {
    nlohmann::json answer = {{"file", file.filename().string()},
                             {"points", nlohmann::json::array()}};
    if (file.empty()) {
        return answer.dump();
    }
    std::ifstream in(file);
    if (!in) {
        LogInfo(file.string() + ": no predicted curve there; the dashboard draws none");
        return answer.dump();
    }
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = Columns(line);
    // A missing name gives header.size(), one past the last column, so the single test of the
    // maximum below catches any absent column.
    const auto column = [&](const char* name) {
        return std::find(header.begin(), header.end(), name) - header.begin();
    };
    const std::size_t mode = column("mode");
    const std::size_t skill = column("skill");
    const std::size_t level = column("level");
    const std::size_t deaths = column("expectedDeaths");
    if (std::max({mode, skill, level, deaths}) >= header.size()) {
        LogError(file.string() +
                 ": line 1: expected the columns mode, skill, level and expectedDeaths");
        return answer.dump();
    }
    int skipped = 0;
    std::string firstFault;
    for (int number = 2; std::getline(in, line); ++number) {
        const std::vector<std::string> columns = Columns(line);
        int levelNumber = 0;
        double expected = 0.0;
        // The column count is compared first, because the indexes found in the header are valid
        // only for a row of the same width.
        if (columns.size() != header.size() || !Read(columns[level], levelNumber) ||
            levelNumber < 1 || !Read(columns[deaths], expected) || !std::isfinite(expected) ||
            expected < 0.0) {
            // Only the first bad row is described; the others just raise the count.
            if (skipped++ == 0) {
                firstFault = "line " + std::to_string(number) +
                             ": expected a level from 1 and expected deaths of 0 or more";
            }
            continue;
        }
        answer["points"].push_back({{"mode", columns[mode]},
                                    {"skill", columns[skill]},
                                    {"level", levelNumber},
                                    {"expectedDeaths", expected}});
    }
    if (skipped > 0) {
        LogError(file.string() + ": " + firstFault + " (" + std::to_string(skipped) +
                 " lines left out)");
    }
    // The mode and skill cells are copied from the file unchecked; replacing invalid UTF-8 keeps
    // dump from throwing on them.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace collector
