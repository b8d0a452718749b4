#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One event waiting for the collector, as its line of the events file.
struct QueuedEvent {
    std::uint64_t ordinal = 0;  // its place in this run's queue, rising
    std::string id;
    std::string line;
};

// The events not yet delivered, oldest first, shared by the game's thread (which adds them once
// they are in the events file) and the delivery (which takes them in batches). It is bounded in
// bytes: past the cap the oldest events go and are counted. What has left the queue (delivered,
// refused for good or dropped) is remembered as the id of the last event to leave, the cursor,
// which the delivery writes to disk so that a restart resends nothing twice but what was in the
// air.
class AnalyticsQueue {
public:
    static constexpr std::size_t kDefaultByteCap = 1024 * 1024;

    explicit AnalyticsQueue(std::size_t byteCap = kDefaultByteCap) : byteCap_(byteCap) {}

    // The cap from now on; a queue past it drops its oldest at the next event.
    void SetByteCap(std::size_t bytes);

    // Adds an event; returns how many of the oldest went to keep the queue within its cap. An
    // event that may exceed the cap (the count of those drops) pushes none out.
    std::size_t Push(std::string id, std::string line, bool mayExceedCap = false);
    // True when an event of `bytes` fits without pushing another out.
    bool HasRoomFor(std::size_t bytes) const;

    // Up to `count` events from the front, copied.
    std::vector<QueuedEvent> Front(std::size_t count) const;

    // The events up to and including `ordinal` have left; later ones stay.
    void Remove(std::uint64_t throughOrdinal);

    // Empties the queue: the player stopped sharing. The cursor is forgotten with it.
    void Clear();

    std::size_t Size() const;
    std::size_t Bytes() const;

    // The id of the last event to leave, once, when it changed since the last call.
    std::optional<std::string> TakeChangedCursor();

private:
    void PopFront();

    mutable std::mutex mutex_;
    std::deque<QueuedEvent> events_;
    std::size_t byteCap_;
    std::size_t bytes_ = 0;
    std::uint64_t nextOrdinal_ = 0;
    std::string cursor_;
    bool cursorChanged_ = false;
};

// The events among the lines (of the queue's files, oldest first) that come after the cursor,
// as their ids and lines: all of them when the cursor is not among them, as it then left with a
// file rotated away. Lines without an event id (written before ids were given) are skipped.
std::vector<std::pair<std::string, std::string_view>> EventsAfterCursor(
    const std::vector<std::string_view>& lines, const std::string& cursor);

// The lines of a file's bytes, as views into them; a last line without its line end is left out.
std::vector<std::string_view> WholeLines(std::string_view bytes);

// The cursor file's contents; empty when there is none or it cannot be read.
std::string ReadCursorFile(const std::filesystem::path& path);

}  // namespace engine
