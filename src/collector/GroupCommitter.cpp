/*
 * Hands batches from many threads to one writer thread, which stores all that are waiting in a
 * single call. Submit queues a batch with a promise and returns the future; Run takes the whole
 * queue and CommitGroup fulfils the promises. The mutex guards the queue and the stop flag, and is
 * not held during a commit.
 */
#include "collector/GroupCommitter.hpp"

#include <chrono>
#include <string>

#include "collector/Log.hpp"

namespace collector {

GroupCommitter::GroupCommitter(EventStore& store) : store_(store), writer_([this] { Run(); }) {}

// Batches already queued are still committed, since the writer leaves only once the queue is
// empty.
GroupCommitter::~GroupCommitter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

// Only a pointer is queued, so the caller must keep the batch alive and unchanged until the future
// is ready.
std::future<std::optional<StoredCounts>> GroupCommitter::Submit(const EventBatch& batch) {
    Pending pending{&batch, {}};
    auto done = pending.done.get_future();
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(pending));
    }
    wake_.notify_one();
    return done;
}

void GroupCommitter::Run() {
    std::vector<Pending> group;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
            // Waking with an empty queue can only mean that stopping was asked for.
            if (pending_.empty()) {
                return;
            }
            // Swapping with the empty group empties the queue in one short step, so senders can go
            // on queueing while the commit runs.
            group.swap(pending_);
        }
        CommitGroup(group);
        group.clear();
    }
}

void GroupCommitter::CommitGroup(std::vector<Pending>& group) {
    std::vector<const EventBatch*> batches;
    batches.reserve(group.size());
    for (const Pending& pending : group) {
        batches.push_back(pending.batch);
    }
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    try {
        std::vector<StoredCounts> counts = store_.Store(batches, now);
        // Counts come back in the order of the batches, which is the order of the group, so one
        // index serves both.
        for (std::size_t index = 0; index < group.size(); ++index) {
            group[index].done.set_value(counts[index]);
        }
    } catch (const StoreError& error) {
        LogError(std::to_string(group.size()) +
                 " batches not stored, their senders will retry: " + error.what());
        for (Pending& pending : group) {
            pending.done.set_value(std::nullopt);
        }
    }
}

}  // namespace collector
