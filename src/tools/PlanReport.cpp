/*
 * Reports one generated stage in two forms: a JSON object for other programs and a text summary
 * that ends with the road drawn in characters. Both forms only read the run and the settings. The
 * plan reaches its lists through a dereference, so a plan must hold all of them before either form
 * is asked for. The settings are needed next to the run because the plan stops at the last turn,
 * and the stretch of road after it comes from safeRoadStartEnd.y.
 */
#include "PlanReport.hpp"

#include <sstream>

#include "RoadPicture.hpp"
#include "levelgen/RoadCells.hpp"

namespace roadplan {

namespace {

template <class List, class Name>
nlohmann::ordered_json Names(const List& list, Name name) {
    // Made an array from the start, so an empty list is written as [] and not as null, which is
    // what a default JSON value would give.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& item : list) {
        out.push_back(name(item));
    }
    return out;
}

// The separator is added only once out holds text, so 3 and 7 become "3, 7" with no comma at
// either end. An empty list reads "none".
template <class List, class Text>
std::string Joined(const List& list, Text text) {
    std::string out;
    for (const auto& item : list) {
        out += out.empty() ? "" : ", ";
        out += text(item);
    }
    return out.empty() ? "none" : out;
}

}  // namespace

// ordered_json keeps keys in the order they are added, so moving an assignment here moves the key
// in the output.
nlohmann::ordered_json RunToJson(const StageRun& run, const GeneratorSettings& settings) {
    nlohmann::ordered_json out;
    out["level"] = run.level;
    out["stage"] = run.stage;
    out["seed"] = run.seed;
    out["settings"] = SettingsToJson(settings);
    out["levelLength"] = run.levelLength;
    out["obstaclesCount"] = run.obstaclesCount;
    out["maxObstacles"] = run.maxObstacles;
    out["attempts"] = run.attempts;
    out["closeDistance"] = run.closeDistance;
    out["plan"] = {
        {"turns", *run.plan.turns},
        {"obstacles", *run.plan.obstacles},
        {"directions", Names(*run.plan.directions, levelgen::DirectionName)},
        {"obstacleTypes", Names(*run.plan.obstacleTypes, levelgen::ObstacleTypeName)},
        {"levelEndedSoon", run.plan.levelEndedSoon},
    };
    // Each cell becomes a two-number array, x first, in the order RoadCells gives them.
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (const levelgen::Vector2Int cell :
         levelgen::RoadCells(run.plan, settings.safeRoadStartEnd.y)) {
        cells.push_back({cell.x, cell.y});
    }
    out["cells"] = std::move(cells);
    nlohmann::ordered_json log = nlohmann::ordered_json::array();
    for (const levelgen::LogLine& line : run.log) {
        log.push_back({{"level", levelgen::LogLevelName(line.level)}, {"text", line.text}});
    }
    out["log"] = std::move(log);
    return out;
}

std::string RunSummary(const StageRun& run, const GeneratorSettings& settings,
                       const std::string& settingsSource) {
    const levelgen::StagePlan& plan = run.plan;
    const std::vector<PictureCell> picture = PictureOf(run, settings);
    std::ostringstream out;
    out << "level " << run.level << ", stage " << run.stage << ", seed " << run.seed << "\n";
    out << "settings: " << settingsSource << "\n";
    out << "limits: levelLength " << run.levelLength << ", obstaclesCount " << run.obstaclesCount
        << ", maxObstacles " << run.maxObstacles << "\n";
    out << "attempts: " << run.attempts << (plan.levelEndedSoon ? " (all failed, cut short)" : "")
        << ", closeDistance now " << run.closeDistance << "\n";
    out << "turns (" << plan.turns->size()
        << "): " << Joined(*plan.turns, [](int t) { return std::to_string(t); }) << "\n";
    out << "directions: " << Joined(*plan.directions, [](levelgen::DIRECTIONS d) {
        return std::string(levelgen::DirectionName(d));
    }) << "\n";
    out << "obstacles (" << plan.obstacles->size()
        << "): " << Joined(*plan.obstacles, [](int b) { return std::to_string(b); }) << "\n";
    out << "obstacleTypes: " << Joined(*plan.obstacleTypes, [](levelgen::OBSTACLE_TYPES t) {
        return std::string(levelgen::ObstacleTypeName(t));
    }) << "\n";
    // The parentheses make the safe stretch count in both cases: a last turn at 40 with
    // safeRoadStartEnd.y of 5 prints 45, and a plan without turns prints 5.
    out << "GetLevelLengthInBlocks: "
        << (plan.turns->empty() ? 0 : plan.turns->back()) + settings.safeRoadStartEnd.y << "\n";
    for (const levelgen::LogLine& line : run.log) {
        out << "log " << levelgen::LogLevelName(line.level) << ": " << line.text << "\n";
    }
    out << "\n" << AsciiPicture(picture);
    return out.str();
}

}  // namespace roadplan
