/*
 * Reads, writes and checks the generator's settings through one table, Fields, which pairs each
 * setting's name with a typed pointer into a GeneratorSettings. SetFromText and SetFromScene look
 * a name up there and let std::visit pick the parser for the pointer's type, while SettingsToJson
 * walks the whole table. ApplyTo copies the values into a generator member by member, and Validate
 * uses it to let the generator's own CheckSettings judge them. Ranges are mostly left to Validate,
 * so a value that parses is not yet a value the generator accepts.
 */
#include "GeneratorSettings.hpp"

#include <charconv>
#include <string>
#include <utility>
#include <variant>

#include "UsageError.hpp"
#include "levelgen/MemoryServices.hpp"

namespace roadplan {

namespace {

using levelgen::OBSTACLE_TYPES;
using levelgen::Vector2Int;

// In the scene the templates are a list; on the command line only their number counts.
struct TemplateCount {
    // A type of its own keeps this pointer apart from a plain int* in the variant, so the visitors
    // can read a number from text but count list elements from a scene.
    int* count;
};

using Target = std::variant<Vector2Int*, int*, bool*, std::vector<int>*,
                            std::vector<OBSTACLE_TYPES>*, TemplateCount>;

struct Field {
    std::string_view name;
    Target target;
};

// The pointers aim into `s`, so the table must not outlive it. A new setting needs an entry here
// to be settable and printed, and a line in ApplyTo to reach the generator.
std::vector<Field> Fields(GeneratorSettings& s) {
    return {
        {"movesToTurnMinMax", &s.movesToTurnMinMax},
        {"safeRoadStartEnd", &s.safeRoadStartEnd},
        {"closeDistance", &s.closeDistance},
        {"panSize", &s.panSize},
        {"twoOrFourDirections", &s.twoOrFourDirections},
        {"obstaclesOnTheRoad", &s.obstaclesOnTheRoad},
        {"difficulty", &s.difficulty},
        {"minimalDistanceBetweenObstacles", &s.minimalDistanceBetweenObstacles},
        {"turnOffset", &s.turnOffset},
        {"obstacleTypeFirstLevels", &s.obstacleTypeFirstLevels},
        {"obstacleOrder", &s.obstacleOrder},
        {"obstaclePrefabs", TemplateCount{&s.obstaclePrefabs}},
    };
}

// Joins several lambdas into one visitor by inheriting all their call operators. std::visit then
// requires a match for every alternative of Target, so a new alternative without a handler does
// not compile.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Lets Overloaded{...} deduce its bases from the lambdas, whose types cannot be written out.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Empty text gives no parts, which is how an empty value produces an empty list. Otherwise empty
// pieces are kept: "1,,3" gives "1", "" and "3", so the number and kind parsers can refuse the
// gap. The parts are views into `text` and must not outlive it.
std::vector<std::string_view> SplitCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    if (text.empty()) {
        return parts;
    }
    std::size_t begin = 0;
    while (true) {
        const std::size_t comma = text.find(',', begin);
        // For the last piece `comma` is npos; npos - begin is still larger than what remains, so
        // substr takes the rest.
        parts.push_back(text.substr(begin, comma - begin));
        if (comma == std::string_view::npos) {
            return parts;
        }
        begin = comma + 1;
    }
}

[[noreturn]] void Malformed(std::string_view name, std::string_view value, std::string_view want) {
    throw UsageError("--set " + std::string(name) + "=" + std::string(value) + ": expected " +
                     std::string(want));
}

// `out` is meaningful only when this returns true: for "12x" it already holds 12 although the
// result is false.
bool ParseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// `part` is one comma-separated piece of `value`, or all of it.
int IntFromText(std::string_view name, std::string_view value, std::string_view part,
                std::string_view want) {
    int out = 0;
    // The message quotes the whole value rather than the failing piece, so the user sees the
    // argument as typed.
    if (!ParseInt(part, out)) {
        Malformed(name, value, want);
    }
    return out;
}

OBSTACLE_TYPES KindFromText(std::string_view name, std::string_view value, std::string_view kind) {
    const auto type = levelgen::ObstacleTypeFromName(kind);
    if (!type) {
        Malformed(name, value,
                  "obstacle kinds such as SPIKES,RING (\"" + std::string(kind) + "\" is none)");
    }
    return *type;
}

[[noreturn]] void Mistyped(std::string_view where, std::string_view name, std::string_view want) {
    throw UsageError(std::string(where) + "." + std::string(name) + ": expected " +
                     std::string(want));
}

// As the game reads it: an integer literal that does not fit an int is refused, not wrapped.
int IntFromJson(const nlohmann::json& value, std::string_view where, std::string_view name) {
    // Unsigned values are tested first because is_number_integer is true for them too:
    // 18446744073709551615 read as int64_t would become -1 and pass. A literal such as 3.0 is a
    // floating-point number and is refused.
    const bool fits =
        value.is_number_unsigned()
            ? std::in_range<int>(value.get<std::uint64_t>())
            : value.is_number_integer() && std::in_range<int>(value.get<std::int64_t>());
    if (!fits) {
        Mistyped(where, name, "a 32-bit integer");
    }
    return value.get<int>();
}

}  // namespace

// Parses into the setting itself and throws UsageError when the name matches no entry. Lists are
// cleared and then filled in place, so after a throw on "1,x" the list holds just 1.
void SetFromText(GeneratorSettings& settings, std::string_view name, std::string_view value) {
    for (const Field& field : Fields(settings)) {
        if (field.name != name) {
            continue;
        }
        std::visit(
            Overloaded{
                [&](Vector2Int* pair) {
                    const auto parts = SplitCommas(value);
                    // Both numbers are parsed before the pair is assigned, so a bad second number
                    // leaves the old pair whole.
                    if (parts.size() != 2) {
                        Malformed(name, value, "two integers x,y");
                    }
                    *pair = {IntFromText(name, value, parts[0], "two integers x,y"),
                             IntFromText(name, value, parts[1], "two integers x,y")};
                },
                [&](int* number) { *number = IntFromText(name, value, value, "an integer"); },
                [&](bool* flag) {
                    if (value != "true" && value != "false") {
                        Malformed(name, value, "true or false");
                    }
                    *flag = value == "true";
                },
                [&](std::vector<int>* list) {
                    list->clear();
                    for (const std::string_view part : SplitCommas(value)) {
                        list->push_back(IntFromText(name, value, part, "integers such as 1,3,6"));
                    }
                },
                [&](std::vector<OBSTACLE_TYPES>* list) {
                    list->clear();
                    for (const std::string_view part : SplitCommas(value)) {
                        list->push_back(KindFromText(name, value, part));
                    }
                },
                [&](TemplateCount templates) {
                    *templates.count = IntFromText(name, value, value, "a number of templates");
                    // The sign is checked here because a count taken from a scene list cannot be
                    // negative, while typed text can.
                    if (*templates.count < 0) {
                        Malformed(name, value, "a number of templates, 0 or more");
                    }
                },
            },
            field.target);
        return;
    }
    throw UsageError("--set " + std::string(name) + ": no such setting");
}

// Unlike SetFromText, an unknown name is no error: it returns false and changes nothing, leaving
// the decision to the caller. A known name with a wrong JSON type throws UsageError.
bool SetFromScene(GeneratorSettings& settings, std::string_view name, const nlohmann::json& value,
                  std::string_view where) {
    for (const Field& field : Fields(settings)) {
        if (field.name != name) {
            continue;
        }
        std::visit(
            Overloaded{
                [&](Vector2Int* pair) {
                    // A pair may be written as [3, 7] or as {"x": 3, "y": 7}; further keys in the
                    // object are ignored.
                    if (value.is_array() && value.size() == 2) {
                        *pair = {IntFromJson(value[0], where, name),
                                 IntFromJson(value[1], where, name)};
                    } else if (value.is_object() && value.contains("x") && value.contains("y")) {
                        *pair = {IntFromJson(value["x"], where, name),
                                 IntFromJson(value["y"], where, name)};
                    } else {
                        Mistyped(where, name, "a pair [x, y]");
                    }
                },
                [&](int* number) { *number = IntFromJson(value, where, name); },
                [&](bool* flag) {
                    if (!value.is_boolean()) {
                        Mistyped(where, name, "true or false");
                    }
                    *flag = value.get<bool>();
                },
                [&](std::vector<int>* list) {
                    // The type is tested before the list is cleared, so a value that is no array
                    // leaves the old list in place.
                    if (!value.is_array()) {
                        Mistyped(where, name, "a list of integers");
                    }
                    list->clear();
                    for (const auto& item : value) {
                        list->push_back(IntFromJson(item, where, name));
                    }
                },
                [&](std::vector<OBSTACLE_TYPES>* list) {
                    if (!value.is_array()) {
                        Mistyped(where, name, "a list of obstacle kind names");
                    }
                    list->clear();
                    for (const auto& item : value) {
                        // The string test comes first because get<std::string>() on another type
                        // would throw the JSON library's own exception instead of UsageError.
                        const auto type =
                            item.is_string()
                                ? levelgen::ObstacleTypeFromName(item.get<std::string>())
                                : std::nullopt;
                        if (!type) {
                            Mistyped(where, name, "obstacle kind names such as \"SPIKES\"");
                        }
                        list->push_back(*type);
                    }
                },
                [&](TemplateCount templates) {
                    // Only the length counts and the elements are not inspected: a list of three
                    // templates stores 3.
                    if (!value.is_array()) {
                        Mistyped(where, name, "a list of templates");
                    }
                    *templates.count = static_cast<int>(value.size());
                },
            },
            field.target);
        return true;
    }
    return false;
}

nlohmann::ordered_json SettingsToJson(const GeneratorSettings& settings) {
    // Fields needs a mutable object because its pointers also serve the setters; the copy provides
    // one and lives as long as the pointers are used. The ordered JSON type keeps the keys in
    // table order.
    GeneratorSettings copy = settings;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Field& field : Fields(copy)) {
        const std::string key(field.name);
        std::visit(Overloaded{
                       [&](Vector2Int* pair) {
                           out[key] = {pair->x, pair->y};
                       },
                       [&](int* number) { out[key] = *number; },
                       [&](bool* flag) { out[key] = *flag; },
                       [&](std::vector<int>* list) { out[key] = *list; },
                       [&](std::vector<OBSTACLE_TYPES>* list) {
                           // Set to an array up front so that an empty list is printed as [] and
                           // not as null.
                           out[key] = nlohmann::ordered_json::array();
                           for (const OBSTACLE_TYPES type : *list) {
                               out[key].push_back(levelgen::ObstacleTypeName(type));
                           }
                       },
                       [&](TemplateCount templates) { out[key] = *templates.count; },
                   },
                   field.target);
    }
    return out;
}

// Does not go through Fields, so each setting has to be copied by name; the template count is the
// one whose member is called differently on the generator.
void ApplyTo(const GeneratorSettings& settings, levelgen::LevelGenerator& generator) {
    generator.movesToTurnMinMax = settings.movesToTurnMinMax;
    generator.safeRoadStartEnd = settings.safeRoadStartEnd;
    generator.closeDistance = settings.closeDistance;
    generator.panSize = settings.panSize;
    generator.twoOrFourDirections = settings.twoOrFourDirections;
    generator.obstaclesOnTheRoad = settings.obstaclesOnTheRoad;
    generator.difficulty = settings.difficulty;
    generator.minimalDistanceBetweenObstacles = settings.minimalDistanceBetweenObstacles;
    generator.turnOffset = settings.turnOffset;
    generator.obstacleTypeFirstLevels = settings.obstacleTypeFirstLevels;
    generator.obstacleOrder = settings.obstacleOrder;
    generator.obstaclePrefabCount = settings.obstaclePrefabs;
}

// Runs the check on a throwaway generator with in-memory preferences and log, so no plan is built
// and the caller's objects stay untouched.
void Validate(const GeneratorSettings& settings) {
    levelgen::MapPrefs prefs;
    levelgen::RecordingLog log;
    engine::Random random;
    levelgen::LevelGenerator generator(prefs, log, random);
    ApplyTo(settings, generator);
    // The code below relies on a false result having logged at least one line, since it reads the
    // first one.
    if (generator.CheckSettings()) {
        return;
    }
    // The generator's line ends in the value it would use instead; here the run stops.
    std::string text = log.Lines().front().text;
    // A line such as "LevelBuilder: A is bad; using 3" becomes "invalid settings: A is bad".
    // Without the separator, find returns npos and the whole text is kept.
    text = text.substr(0, text.find("; using "));
    constexpr std::string_view kPrefix = "LevelBuilder: ";
    if (text.starts_with(kPrefix)) {
        text.erase(0, kPrefix.size());
    }
    throw UsageError("invalid settings: " + text);
}

}  // namespace roadplan
