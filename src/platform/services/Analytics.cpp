#include "platform/services/Analytics.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/services/FileIo.hpp"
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

bool Analytics::OpenFile(const std::filesystem::path& path) {
    CloseFile();
    errno = 0;
    file_.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!file_.is_open()) {
        const int reason = errno;
        log_.Error("cannot open analytics file " + QuotedPath(path) + ": " +
                   (reason != 0 ? std::strerror(reason) : "unknown reason"));
        return false;
    }
    filePath_ = path;
    return true;
}

void Analytics::CloseFile() {
    if (file_.is_open()) {
        file_.close();
    }
    file_.clear();
    filePath_.clear();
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
    if (file_.is_open()) {
        WriteToFile(event);
    }
    events_.push_back(std::move(event));
}

void Analytics::WriteToFile(const AnalyticsEvent& event) {
    file_ << AnalyticsEventToJson(event) << '\n';
    file_.flush();
    if (!file_) {
        const std::string path = QuotedPath(filePath_);
        CloseFile();
        log_.Error("cannot write analytics file " + path +
                   "; further events are only kept in memory");
        return;
    }
    PersistDataWrites();
}

}  // namespace engine
