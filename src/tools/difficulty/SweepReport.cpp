/*
 * Reads a sweep's JSON lines into StageLine records in two steps. Fault first checks a parsed line
 * and gives the reason it cannot be used; only then does StageOf convert it, with SegmentsOf doing
 * the same work for the stage's own segments and for its other timelines. The conversion takes
 * required fields without testing them again, so a field added there needs its check in Fault or
 * SegmentsFault, or a fallback as SmallInt gives. A bad line adds one message and reading goes on
 * with the next.
 */
#include "SweepReport.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

namespace difficulty {

namespace {

using nlohmann::json;

// Longer than any wait the bot tries: a number past it is a broken line, not a timing.
constexpr int kLongestMs = 3'600'000;

// A whole number of ms no longer than any wait the bot tries, either way.
bool Ms(const json& value) {
    // The type test refuses fractions, even 12.0, before the range is compared. The limit fits an
    // int, the type these values are read into.
    return value.is_number_integer() && value >= -kLongestMs && value <= kLongestMs;
}

// A whole number field that may be missing; `fallback` when it is not a small whole number.
int SmallInt(const json& object, const char* key, int fallback) {
    // A value of the wrong type or out of range is treated like a missing one: it gives the
    // fallback and no fault, so this suits only fields a stage can do without.
    const auto found = object.find(key);
    return found != object.end() && Ms(*found) ? found->get<int>() : fallback;
}

bool MsPair(const json& pair) {
    // The size is tested before the entries are indexed, and a list of three is refused as well.
    return pair.is_array() && pair.size() == 2 && Ms(pair[0]) && Ms(pair[1]);
}

// An empty text passes, as it holds no character other than 0 and 1.
bool ZerosAndOnes(const json& text) {
    return text.is_string() &&
           text.get_ref<const std::string&>().find_first_not_of("01") == std::string::npos;
}

bool PassMap(const json& map) {
    if (!map.is_object() || !map.contains("stepMs") || !map.contains("through")) {
        return false;
    }
    const json& step = map["stepMs"];
    const bool sooner = map.contains("sooner") || map.contains("soonerMs");
    // The two keys come together or not at all, and `soonerMs` is zero or negative. SegmentsOf
    // relies on this when it looks for `sooner` alone.
    if (sooner && (!map.contains("sooner") || !ZerosAndOnes(map["sooner"]) ||
                   !map.contains("soonerMs") || !Ms(map["soonerMs"]) || map["soonerMs"] > 0)) {
        return false;
    }
    // A step of 0 is refused, as is one above the longest wait.
    return step.is_number_integer() && step > 0 && step <= kLongestMs &&
           ZerosAndOnes(map["through"]);
}

// [atMs, toMs] entries, or [atMs] where no release is good.
bool ReleaseMap(const json& map) {
    // An empty list passes. The size test runs first, so [] as an entry is refused though it holds
    // no bad number.
    return map.is_array() && std::all_of(map.begin(), map.end(), [](const json& entry) {
               return entry.is_array() && (entry.size() == 1 || entry.size() == 2) &&
                      std::all_of(entry.begin(), entry.end(), Ms);
           });
}

// Why a list of segments cannot be used, each fault led by `prefix`, or nothing.
std::optional<std::string> SegmentsFault(const json& segments, const std::string& prefix) {
    // Stops at the first fault, so a line with several is reported for one. With the prefix "other
    // timeline 1: " a message starts "other timeline 1: segment 0: ".
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const json& segment = segments[i];
        const std::string where = prefix + "segment " + std::to_string(i) + ": ";
        if (!segment.is_object() || !segment.contains("safeMs") || !segment.contains("widthMs")) {
            return where + "has no \"safeMs\" and \"widthMs\"";
        }
        // MsPair has to come first, since the order of the ends means something only for two
        // numbers. Equal ends are a valid window: [120, 120] passes, [130, 120] does not.
        if (!MsPair(segment["safeMs"]) || segment["safeMs"][0] > segment["safeMs"][1]) {
            return where + "\"safeMs\" is not a window of timings in ms";
        }
        if (!segment["widthMs"].is_number_integer() || segment["widthMs"] < 0 ||
            segment["widthMs"] > kLongestMs) {
            return where + "\"widthMs\" is not a length in ms";
        }
        // The optional fields may be missing, but one that is present and malformed costs the
        // whole line.
        if (segment.contains("releaseMs") &&
            (!MsPair(segment["releaseMs"]) || segment["releaseMs"][0] > segment["releaseMs"][1])) {
            return where + "\"releaseMs\" is not a window of timings in ms";
        }
        if (segment.contains("passMap") && !PassMap(segment["passMap"])) {
            return where + "\"passMap\" is not a step in ms and a text of 0s and 1s";
        }
        if (segment.contains("releaseMap") && !ReleaseMap(segment["releaseMap"])) {
            return where + "\"releaseMap\" is not a list of [ms, ms] or [ms]";
        }
    }
    return std::nullopt;
}

// Why a stage's line cannot be used, or nothing.
std::optional<std::string> Fault(const json& line) {
    for (const char* key : {"level", "stage", "seed"}) {
        // The parser stores whole numbers from 0 as unsigned, so -1 and 1.5 both fail here. The
        // upper limit keeps level and stage within an int, and it holds for the seed too.
        if (!line.contains(key) || !line[key].is_number_unsigned() || line[key] > 1'000'000'000) {
            return std::string("\"") + key + "\" is not a whole number from 0";
        }
    }
    if (!line.contains("mode") || !line["mode"].is_string() ||
        (line["mode"] != "swipe" && line["mode"] != "hold")) {
        return "\"mode\" is neither \"swipe\" nor \"hold\"";
    }
    // Any text is accepted; StageLine::Won tells "won" from all the others.
    if (!line.contains("result") || !line["result"].is_string()) {
        return "\"result\" is not a text";
    }
    if (!line.contains("segments") || !line["segments"].is_array()) {
        return "\"segments\" is not a list";
    }
    if (std::optional<std::string> fault = SegmentsFault(line["segments"], "")) {
        return fault;
    }
    if (line.contains("otherTimelines")) {
        const json& timelines = line["otherTimelines"];
        if (!timelines.is_array()) {
            return "\"otherTimelines\" is not a list";
        }
        for (std::size_t i = 0; i < timelines.size(); ++i) {
            const std::string where = "other timeline " + std::to_string(i) + ": ";
            if (!timelines[i].is_array()) {
                return where + "is not a list of segments";
            }
            if (std::optional<std::string> fault = SegmentsFault(timelines[i], where)) {
                return fault;
            }
        }
    }
    return std::nullopt;
}

std::vector<autoplay::SegmentWindow> SegmentsOf(const json& segments) {
    std::vector<autoplay::SegmentWindow> windows;
    for (const json& segment : segments) {
        autoplay::SegmentWindow window;
        // Without a usable number a segment gets its place in the list, counted from 0: the third
        // gets 2, as two windows are already stored.
        window.segment = SmallInt(segment, "segment", static_cast<int>(windows.size()));
        window.fromMs = segment["safeMs"][0].get<int>();
        window.toMs = segment["safeMs"][1].get<int>();
        window.widthMs = segment["widthMs"].get<int>();
        window.chosenMs = SmallInt(segment, "chosenMs", 0);
        // Counts as searched unless the field is exactly the JSON value false; a missing field or
        // the text "false" leaves it true.
        window.searched = !segment.contains("searched") || segment["searched"] != false;
        if (segment.contains("releaseMs")) {
            window.releaseMs = autoplay::SegmentWindow::Release{segment["releaseMs"][0].get<int>(),
                                                                segment["releaseMs"][1].get<int>()};
            // Set only when the key is there, so that a report without it leaves the field at its
            // default rather than 0.
            if (segment.contains("roundFromMs")) {
                window.releaseMs->roundFromMs = SmallInt(segment, "roundFromMs", 0);
            }
            window.releaseMs->chosenMs = SmallInt(segment, "releaseChosenMs", 0);
        }
        if (segment.contains("releaseMap")) {
            for (const json& entry : segment["releaseMap"]) {
                // [120, 180] becomes 120 with a release until 180; [120] becomes 120 with no
                // release.
                window.releaseMap.push_back(
                    {entry[0].get<int>(),
                     entry.size() == 2 ? std::optional<int>(entry[1].get<int>()) : std::nullopt});
            }
        }
        if (segment.contains("passMap")) {
            const json& map = segment["passMap"];
            window.passMap = autoplay::SegmentWindow::PassMap{map["stepMs"].get<int>(),
                                                              map["through"].get<std::string>()};
            if (map.contains("sooner")) {
                window.passMap->soonerMs = map["soonerMs"].get<int>();
                window.passMap->sooner = map["sooner"].get<std::string>();
            }
        }
        // The checks before do not cover obstacles, so the types are tested here: a wrong one is
        // passed over and the line is still used.
        if (segment.contains("obstacles") && segment["obstacles"].is_array()) {
            for (const json& obstacle : segment["obstacles"]) {
                if (obstacle.is_string()) {
                    window.obstacles.push_back(obstacle.get<std::string>());
                }
            }
        }
        windows.push_back(std::move(window));
    }
    return windows;
}

StageLine StageOf(const json& line) {
    StageLine stage;
    stage.level = line["level"].get<int>();
    stage.stage = line["stage"].get<int>();
    // Fault has let through just "swipe" and "hold", so whatever is not hold is swipe.
    stage.mode = line["mode"] == "hold" ? autoplay::Mode::Hold : autoplay::Mode::Swipe;
    stage.seed = line["seed"].get<std::uint64_t>();
    stage.result = line["result"].get<std::string>();
    stage.segments = SegmentsOf(line["segments"]);
    if (line.contains("otherTimelines")) {
        for (const json& timeline : line["otherTimelines"]) {
            stage.otherTimelines.push_back(SegmentsOf(timeline));
        }
    }
    return stage;
}

}  // namespace

SweepReport ReadSweepReport(std::istream& in, const std::string& name) {
    SweepReport report;
    std::string text;
    // Blank and summary lines are counted too, so the number in a message is the line's place in
    // the file.
    for (int number = 1; std::getline(in, text); ++number) {
        // The file is opened in binary, so a CRLF file leaves "\r" at the end of each line;
        // without it in this set a blank line there would be reported as broken.
        if (text.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        const std::string where = name + ": line " + std::to_string(number) + ": ";
        // With exceptions turned off a syntax error gives a discarded value, which the next test
        // catches.
        const json line = json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            report.faults.push_back(where + "not a JSON object");
            continue;
        }
        // Has to come before Fault, which would report a summary for its missing stage fields.
        if (line.contains("summary")) {
            continue;
        }
        if (const std::optional<std::string> fault = Fault(line)) {
            report.faults.push_back(where + *fault);
            continue;
        }
        report.stages.push_back(StageOf(line));
    }
    return report;
}

SweepReport ReadSweepReport(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // An unreadable file gives no stages and a single fault without a line number, so a caller has
    // to look at `faults` to tell it from an empty report.
    if (!in) {
        SweepReport report;
        report.faults.push_back(file.string() + ": cannot be read");
        return report;
    }
    return ReadSweepReport(in, file.string());
}

// Names the stage by mode, level, stage and seed, for example ending in "--level 10 --stage 1
// --seed 7". Curve stores this text with the hardest segment.
std::string ReplayCommand(const StageLine& stage) {
    return "game --autoplay " + std::string(autoplay::ModeName(stage.mode)) + " --level " +
           std::to_string(stage.level) + " --stage " + std::to_string(stage.stage) + " --seed " +
           std::to_string(stage.seed);
}

}  // namespace difficulty
