/*
 * Turns a run's starting state into one JSON line and back. The reader parses the line, settles
 * the format, refuses unknown field names, then takes each field through a check. The first
 * mismatch throws, so a caller gets a complete header or none. Writer and reader must agree on the
 * same twelve fields, as a missing one is refused just like an extra one.
 */
#include "platform/input/RecordingHeader.hpp"

#include <array>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/input/RecordingJson.hpp"
#include "platform/services/ShortText.hpp"

namespace engine {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using namespace recording_json;

constexpr std::array<std::string_view, 2> kInputModes{"swipe", "hold"};
constexpr std::array<std::string_view, 5> kAdsReadiness{"none", "interstitial", "rewarded", "all",
                                                        "scene"};
constexpr std::size_t kLongestScene = 64;
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

// Integer bounds each value to the range of int, so the cast cannot change it: 2147483648 is a
// Fault, not a negative number. One bad key or value refuses the whole header.
PrefsValues ReadPrefs(const json& value) {
    Object(value, "prefs");
    PrefsValues prefs;
    for (const auto& [key, number] : value.items()) {
        if (!IsStorableKey(key)) {
            throw Fault{"prefs: " + QuotedExcerpt(key, 40) + " is not a key the game stores"};
        }
        prefs[key] = static_cast<int>(
            Integer(number, "prefs." + CutText(key, 40), std::numeric_limits<int>::min(), kIntMax));
    }
    return prefs;
}

}  // namespace

std::string RecordingHeaderLine(const RecordingHeader& header) {
    ordered_json prefs = ordered_json::object();
    for (const auto& [key, value] : header.prefs) {
        prefs[key] = value;
    }
    // ordered_json keeps insertion order, so "format" comes out first, and dump() without spaces
    // starts the line with exactly what IsHeaderLine looks for. Strings must be valid UTF-8, or
    // dump() throws.
    const ordered_json line = {
        {"format", RecordingHeader::kFormat},
        {"build", header.build},
        {"platform", header.platform},
        {"seed", header.seed},
        {"window", ordered_json::array({header.window.x, header.window.y})},
        {"windowGiven", header.windowGiven},
        {"scene", header.scene},
        {"prefs", std::move(prefs)},
        {"stage", header.stage},
        {"inputMode", header.inputMode},
        {"adsReady", header.adsReady},
        {"online", header.online},
    };
    return line.dump();
}

// Compares the opening characters without parsing: leading blanks and tabs are skipped, but a
// space between the brace and "format" makes the answer false.
bool IsHeaderLine(std::string_view line) {
    const std::size_t brace = line.find_first_not_of(" \t");
    return brace != std::string_view::npos && line.substr(brace).starts_with("{\"format\"");
}

RecordingHeader ReadRecordingHeader(std::string_view text) {
    const json line = json::parse(text);
    Object(line, "header");
    const std::string where = "header: ";
    const std::int64_t format = Integer(Member(line, "format", where), "header.format", 1, kIntMax);
    // Checked before the field names, so a header of format 3 with new fields is reported as newer
    // rather than as having an unknown field.
    if (format != RecordingHeader::kFormat) {
        throw Fault{"recording format " + std::to_string(format) +
                    (format > RecordingHeader::kFormat ? " is newer than" : " is not one") +
                    " this build reads (" + std::to_string(RecordingHeader::kFormat) + ")"};
    }
    OnlyMembers(line,
                {"format", "build", "platform", "seed", "window", "windowGiven", "scene", "prefs",
                 "stage", "inputMode", "adsReady", "online"},
                where);
    RecordingHeader header;
    header.build = CutText(Text(Member(line, "build", where), "build"), 64);
    header.platform = CutText(Text(Member(line, "platform", where), "platform"), 64);
    // Integer stops at the largest int64, but a seed may use all 64 bits, so it is checked here:
    // 18446744073709551615 passes, while -1 and 1.5 are refused.
    const json& seed = Member(line, "seed", where);
    if (!seed.is_number_unsigned() &&
        !(seed.is_number_integer() && seed.get<std::int64_t>() >= 0)) {
        throw Fault{"seed: expected a whole number, 0 or more, got " + Shown(seed)};
    }
    header.seed = seed.get<std::uint64_t>();
    const json& window = Array(Member(line, "window", where), "window", 2);
    header.window = {static_cast<int>(Integer(window[0], "window[0]", 64, 8192)),
                     static_cast<int>(Integer(window[1], "window[1]", 64, 8192))};
    header.windowGiven = Boolean(Member(line, "windowGiven", where), "windowGiven");
    header.scene = Text(Member(line, "scene", where), "scene");
    // Counts bytes: 64 pass and 65 are refused, whereas an overlong build or platform is merely
    // cut.
    if (header.scene.size() > kLongestScene) {
        throw Fault{"scene: " + QuotedExcerpt(header.scene, 40) + " is no scene name"};
    }
    header.prefs = ReadPrefs(Member(line, "prefs", where));
    header.stage = static_cast<int>(Integer(Member(line, "stage", where), "stage", 1, kIntMax));
    header.inputMode = std::string(
        kInputModes[NameIndex(Member(line, "inputMode", where), kInputModes, "inputMode")]);
    header.adsReady = std::string(
        kAdsReadiness[NameIndex(Member(line, "adsReady", where), kAdsReadiness, "adsReady")]);
    header.online = Boolean(Member(line, "online", where), "online");
    return header;
}

}  // namespace engine
