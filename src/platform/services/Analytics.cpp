#include "platform/services/Analytics.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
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
    errno = 0;
    if (!file_.Open(path, sizeLimit)) {
        const int reason = errno;
        log_.Error("cannot open analytics file " + QuotedPath(path) + ": " +
                   (reason != 0 ? std::strerror(reason) : "unknown reason"));
        return false;
    }
    return true;
}

void Analytics::DropTornLastLine(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return;
    }
    const FileBytes file = ReadFileBytes(path);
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

void Analytics::ErrorEvent(ErrorSeverity severity, std::string_view message) {
    AnalyticsEvent event;
    event.type = AnalyticsEventType::Error;
    event.severity = severity;
    event.message = message;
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

void Analytics::WriteToFile(const AnalyticsEvent& event) {
    if (!file_.AppendLine(AnalyticsEventToJson(event))) {
        const std::string path = QuotedPath(file_.Path());
        CloseFile();
        log_.Error("cannot write analytics file " + path +
                   "; further events are only kept in memory");
        return;
    }
    PersistDataWrites();
}

}  // namespace engine
