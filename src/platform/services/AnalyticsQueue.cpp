#include "platform/services/AnalyticsQueue.hpp"

#include <nlohmann/json.hpp>

#include "platform/services/FileIo.hpp"

namespace engine {

void AnalyticsQueue::SetByteCap(std::size_t bytes) {
    const std::lock_guard lock(mutex_);
    byteCap_ = bytes;
}

bool AnalyticsQueue::HasRoomFor(std::size_t bytes) const {
    const std::lock_guard lock(mutex_);
    return bytes_ + bytes <= byteCap_;
}

std::size_t AnalyticsQueue::Push(std::string id, std::string line, bool mayExceedCap) {
    const std::lock_guard lock(mutex_);
    bytes_ += line.size();
    events_.push_back({nextOrdinal_++, std::move(id), std::move(line)});
    std::size_t dropped = 0;
    while (!mayExceedCap && bytes_ > byteCap_ && events_.size() > 1) {
        PopFront();
        ++dropped;
    }
    return dropped;
}

std::vector<QueuedEvent> AnalyticsQueue::Front(std::size_t count) const {
    const std::lock_guard lock(mutex_);
    const std::size_t taken = std::min(count, events_.size());
    return {events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(taken)};
}

void AnalyticsQueue::Remove(std::uint64_t throughOrdinal) {
    const std::lock_guard lock(mutex_);
    while (!events_.empty() && events_.front().ordinal <= throughOrdinal) {
        PopFront();
    }
}

void AnalyticsQueue::Clear() {
    const std::lock_guard lock(mutex_);
    events_.clear();
    bytes_ = 0;
    cursor_.clear();
    cursorChanged_ = false;
}

std::size_t AnalyticsQueue::Size() const {
    const std::lock_guard lock(mutex_);
    return events_.size();
}

std::size_t AnalyticsQueue::Bytes() const {
    const std::lock_guard lock(mutex_);
    return bytes_;
}

std::optional<std::string> AnalyticsQueue::TakeChangedCursor() {
    const std::lock_guard lock(mutex_);
    if (!cursorChanged_) {
        return std::nullopt;
    }
    cursorChanged_ = false;
    return cursor_;
}

void AnalyticsQueue::PopFront() {
    bytes_ -= events_.front().line.size();
    cursor_ = std::move(events_.front().id);
    cursorChanged_ = true;
    events_.pop_front();
}

namespace {

std::string IdOfLine(std::string_view line) {
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_object()) {
        return {};
    }
    const auto id = event.find("id");
    return id != event.end() && id->is_string() ? id->get<std::string>() : std::string();
}

constexpr ReadLimit kCursorReadLimit{"an analytics cursor file", 256};

}  // namespace

std::vector<std::pair<std::string, std::string_view>> EventsAfterCursor(
    const std::vector<std::string_view>& lines, const std::string& cursor) {
    std::vector<std::pair<std::string, std::string_view>> events;
    for (const std::string_view line : lines) {
        std::string id = IdOfLine(line);
        if (id.empty()) {
            continue;
        }
        if (!cursor.empty() && id == cursor) {
            events.clear();
            continue;
        }
        events.emplace_back(std::move(id), line);
    }
    return events;
}

std::vector<std::string_view> WholeLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    for (std::size_t end = bytes.find('\n'); end != std::string_view::npos;
         end = bytes.find('\n')) {
        lines.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

std::string ReadCursorFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return {};
    }
    const FileBytes file = ReadFileBytes(path, kCursorReadLimit);
    if (!file.bytes) {
        return {};
    }
    std::string id = *file.bytes;
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) {
        id.pop_back();
    }
    return id;
}

}  // namespace engine
