#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "collector/Event.hpp"
#include "collector/Sqlite.hpp"

namespace collector {

struct StoredCounts {
    int accepted = 0;
    int duplicates = 0;
};

// The events table in events.sqlite, written by one connection. A group of batches goes in one
// transaction; it is durable once Store returns.
class EventStore {
public:
    explicit EventStore(const std::string& path);

    // Inserts every batch of the group, an event id already stored counting as a duplicate;
    // the counts come back per batch. On a StoreError nothing of the group is kept.
    std::vector<StoredCounts> Store(std::span<const EventBatch* const> group,
                                    std::int64_t receivedTimeMs);

private:
    void Bind(const Event& event, std::int64_t receivedTimeMs);

    Database database_;
    Statement insert_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
};

}  // namespace collector
