#pragma once

#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "collector/EventStore.hpp"

namespace collector {

// The store's one writer. Batches that arrive while a commit runs wait and then go in together,
// one transaction and one sync for all of them, so many concurrent senders share the cost of a
// sync instead of each paying it.
class GroupCommitter {
public:
    explicit GroupCommitter(EventStore& store);
    ~GroupCommitter();
    GroupCommitter(const GroupCommitter&) = delete;
    GroupCommitter& operator=(const GroupCommitter&) = delete;

    // Ready once the batch is committed; empty when the store failed and kept none of it.
    std::future<std::optional<StoredCounts>> Submit(const EventBatch& batch);

private:
    struct Pending {
        const EventBatch* batch;
        std::promise<std::optional<StoredCounts>> done;
    };

    void Run();
    void CommitGroup(std::vector<Pending>& group);

    EventStore& store_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Pending> pending_;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace collector
