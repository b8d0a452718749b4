#include "platform/services/Analytics.hpp"

#include <cmath>
#include <system_error>

#include "platform/services/FileIo.hpp"
#include "platform/services/KeepLatest.hpp"
#include "platform/services/StorageSync.hpp"

#include "platform/services/AnalyticsJson.hpp"

namespace engine {

std::string_view ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

std::string_view ToString(ErrorSeverity severity) {
    switch (severity) {
        case ErrorSeverity::Debug:
            return "debug";
        case ErrorSeverity::Info:
            return "info";
        case ErrorSeverity::Warning:
            return "warning";
        case ErrorSeverity::Error:
            return "error";
        case ErrorSeverity::Critical:
            return "critical";
    }
    return "unknown";
}

std::string_view ToString(AnalyticsEventType type) {
    switch (type) {
        case AnalyticsEventType::Progression:
            return "progression";
        case AnalyticsEventType::Design:
            return "design";
        case AnalyticsEventType::Error:
            return "error";
    }
    return "unknown";
}

bool Analytics::OpenFile(const std::filesystem::path& path, std::uintmax_t sizeLimit) {
    CloseFile();
    DropTornLastLine(path);
    if (const FileResult opened = file_.Open(path, sizeLimit); !opened) {
        log_.Error("cannot open analytics file " + QuotedPath(path) + ": " + opened.error);
        return false;
    }
    return true;
}

namespace {

// The queue file is never larger than the rotation's ceiling; one that is was not written here,
// and its last line is left alone.
constexpr ReadLimit kTornLineReadLimit{"an analytics file",
                                       RotatingFile::kDefaultLimit* RotatingFile::kCeilingFactor};

}  // namespace

void Analytics::DropTornLastLine(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return;
    }
    const FileBytes file = ReadFileBytes(path, kTornLineReadLimit);
    if (!file.bytes || file.bytes->empty() || file.bytes->back() == '\n') {
        return;
    }
    const std::size_t kept = file.bytes->rfind('\n') + 1;  // 0 when there is no whole line
    std::filesystem::resize_file(path, kept, error);
    if (error) {
        log_.Error("analytics file " + QuotedPath(path) +
                   " ends in a torn line that cannot be "
                   "dropped: " +
                   error.message());
        return;
    }
    log_.Warning("analytics file " + QuotedPath(path) + ": dropped a torn last line of " +
                 std::to_string(file.bytes->size() - kept) +
                 " bytes, left by an interrupted write");
}

void Analytics::CloseFile() {
    file_.Close();
}

void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view name, int score) {
    AnalyticsEvent event;
    event.type = AnalyticsEventType::Progression;
    event.status = status;
    event.name = name;
    event.score = score;
    Send(std::move(event));
}

void Analytics::DesignEvent(std::string_view name, std::optional<float> value) {
    AnalyticsEvent event;
    event.type = AnalyticsEventType::Design;
    event.name = name;
    if (value && !std::isfinite(*value)) {
        log_.Warning("analytics design event \"" + std::string(name) +
                     "\" has a value that is not a finite number; sent without a value");
        value.reset();
    }
    event.value = value;
    Send(std::move(event));
}

void Analytics::ErrorEvent(ErrorSeverity severity, std::string_view message,
                           std::string_view report) {
    AnalyticsEvent event;
    event.type = AnalyticsEventType::Error;
    event.severity = severity;
    event.message = message;
    event.report = report;
    Send(std::move(event));
}

void Analytics::Send(AnalyticsEvent event) {
    if (!initialized_ && !warnedUninitialized_) {
        warnedUninitialized_ = true;
        log_.Warning("analytics event sent before Initialize(); recorded anyway");
    }
    event.time = clock_ ? clock_() : 0.0;
    if (file_.IsOpen()) {
        WriteToFile(event);
    }
    KeepLatest(events_, kKeptEvents);
    events_.push_back(std::move(event));
}

// The file is the queue of events not sent yet: it is never cut to make room. When it cannot be
// rotated it grows to its ceiling, and then later events stay in memory.
void Analytics::WriteToFile(const AnalyticsEvent& event) {
    const std::string path = QuotedPath(file_.Path());
    switch (file_.AppendLine(AnalyticsEventToJson(event))) {
        case RotatingFile::Appended::Yes:
            break;
        case RotatingFile::Appended::PastLimit:
            log_.Warning("analytics file " + path +
                         " goes past its limit: " + file_.RotationFailure() +
                         "; no event is dropped, up to " + SizeText(file_.Ceiling()));
            break;
        case RotatingFile::Appended::AtCeiling: {
            const std::string why = "analytics file " + path + " is at its ceiling of " +
                                    SizeText(file_.Ceiling()) + " and cannot be rotated (" +
                                    file_.RotationFailure() +
                                    "); further events are only kept in memory";
            CloseFile();
            log_.Error(why);
            return;
        }
        case RotatingFile::Appended::Failed:
            CloseFile();
            log_.Error("cannot write analytics file " + path +
                       "; further events are only kept in memory");
            return;
    }
    PersistDataWrites();
}

}  // namespace engine
