/*
 * Saves a bug report as a numbered folder and queues a shortened copy as an analytics event, and
 * detects the touch gesture that asks for one. WriteBugReport claims a folder, writes the
 * recording and the about file, copies the logs, and sends the event only if all of that
 * succeeded. ReportGesture is independent of it and keeps just its own hold timer.
 */
#include "platform/runtime/BugReport.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Engine.hpp"
#include "platform/runtime/RuntimeCore.hpp"

namespace engine {

namespace {

// Enough for years of reports; past it, an old one has to go first.
constexpr int kMostReports = 10000;

// Creating the folder is itself the test for a free number: with 1 and 3 taken, the result is 2.
// On failure `why` holds the reason.
std::optional<std::filesystem::path> NewReportFolder(const std::filesystem::path& data,
                                                     std::string& why) {
    for (int number = 1; number <= kMostReports; ++number) {
        const std::filesystem::path folder = data / ("bug-report-" + std::to_string(number));
        std::error_code error;
        if (std::filesystem::create_directory(folder, error)) {
            return folder;
        }
        // False without an error means the folder exists, so the next number is tried; a real
        // error ends the search.
        if (error) {
            why = error.message();
            return std::nullopt;
        }
    }
    why = "there are " + std::to_string(kMostReports) + " reports already";
    return std::nullopt;
}

// What the collector gets of a report: the about file, the recording when it fits in an event's
// report, and the latest log lines in the room left; the folder keeps everything.
std::string ReportForCollector(const std::string& about, const std::string& recording,
                               const Log& log) {
    constexpr std::size_t kRoom = 65536;
    std::string report = about + "run.jsonl:\n";
    // The recording goes in whole or not at all. With 200 bytes of about text and a 65000-byte
    // recording, the report reaches 65211 bytes, leaving 315 for log lines.
    if (report.size() + recording.size() < kRoom) {
        report += recording;
    } else {
        report += "(" + std::to_string(recording.size()) +
                  " bytes, too long for the collector; kept in the report folder)\n";
    }
    std::string lines;
    for (auto line = log.Lines().rbegin(); line != log.Lines().rend(); ++line) {
        std::string entry = "[" + std::string(LogLevelName(line->level)) + "] " + line->text + "\n";
        // The 10 is the length of the "game.log:" heading with its line break, added at the end.
        // Stopping at the first line that does not fit keeps the lines consecutive.
        if (report.size() + lines.size() + entry.size() + 10 > kRoom) {
            break;
        }
        // The walk runs backwards, so each entry goes in front to restore the log's order.
        lines.insert(0, entry);
    }
    return report + "game.log:\n" + lines;
}

// Flushing before the check brings out write errors still hidden in the buffer; a file that could
// not be opened also gives false.
bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

std::optional<std::filesystem::path> WriteBugReport(RuntimeCore& core, const std::string& build) {
    Log& log = core.log();
    if (!core.DataDir()) {
        log.Warning("bug report: no data folder to write it to");
        return std::nullopt;
    }
    std::string why;
    const std::optional<std::filesystem::path> folder = NewReportFolder(*core.DataDir(), why);
    if (!folder) {
        log.Error("bug report: cannot make a folder in " + QuotedPath(*core.DataDir()) + ": " +
                  why);
        return std::nullopt;
    }
    Engine& engine = core.engine();
    const Input& input = *engine.System<Input>();
    const nlohmann::ordered_json about = {
        {"build", build},
        {"platform", input.PlatformName()},
        {"frames", engine.time().FrameCount()},
        {"gameTime", engine.time().GameTime()},
        {"screen", {input.ScreenSize().x, input.ScreenSize().y}},
    };
    const std::string recording = core.tape().SessionRecording();
    const std::string aboutText = about.dump(1) + "\n";
    bool written =
        WriteText(*folder / "run.jsonl", recording) && WriteText(*folder / "about.json", aboutText);
    for (const char* name : {"game.log", "game.log.1"}) {
        std::error_code error;
        const std::filesystem::path source = *core.DataDir() / name;
        // A log file that does not exist is passed over and does not count as a failure.
        if (std::filesystem::is_regular_file(source, error)) {
            // The copy stands left of && so that it is still attempted after an earlier write has
            // failed.
            written = std::filesystem::copy_file(source, *folder / name, error) && written;
        }
    }
    // An incomplete folder stays on disk and keeps its number, but no event is queued for it.
    if (!written) {
        log.Error("bug report: " + QuotedPath(*folder) + " could not be written whole");
        return std::nullopt;
    }
    log.Info("bug report: written to " + QuotedPath(*folder));
    // Rides the analytics queue: sent when a collector is set and the player shares analytics,
    // kept in the local queue otherwise, as every event is.
    core.analytics().ErrorEvent(ErrorSeverity::Info, "bug report",
                                ReportForCollector(aboutText, recording, log));
    return folder;
}

bool ReportGesture::Update(const InputFrame& frame, float delta) {
    const auto down = std::count_if(frame.touches.begin(), frame.touches.end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled &&
               t.fingerId != Input::kMouseTouchId;
    });
    // Dropping below three fingers restarts the timer and rearms the gesture; a fourth finger
    // changes nothing.
    if (down < kFingers) {
        held_ = 0.0F;
        fired_ = false;
        return false;
    }
    // With frames of 0.5 s the hold reaches 2.0 on the fourth frame and fires there, as the limit
    // itself counts.
    held_ += delta;
    if (fired_ || held_ < kSeconds) {
        return false;
    }
    fired_ = true;
    return true;
}

}  // namespace engine
