/*
 * Runs delayed calls and coroutines for components. Start and Invoke add entries, and RunDue,
 * called with the engine's clock, fires what is due. Stopping or cancelling only marks an entry,
 * because game code may call back in while the lists are being walked; Compact at the end of
 * RunDue is the one place that erases, so indexes hold until then. In each entry the raw owner
 * pointer is just a key to compare, and the Ref is what tells whether the owner still lives.
 */
#include "platform/core/Scheduler.hpp"

#include <algorithm>

#include "platform/core/Component.hpp"
#include "platform/core/ComponentType.hpp"
#include "platform/core/Engine.hpp"

namespace engine {

namespace {
// Game time is a sum of rounded deltas: a call due at 1.0 also fires at 0.9999995.
constexpr double kDueTolerance = 1e-6;
}

Scheduler::~Scheduler() {
    for (SequenceEntry& entry : sequences_) {
        if (entry.handle) {
            entry.handle.destroy();
        }
    }
}

SequenceHandle Scheduler::Start(Component& owner, Sequence sequence, const Time& time) {
    Sequence::Handle handle = sequence.Release();
    if (!handle) {
        return {};
    }
    handle.promise().time = &time;
    // Counting starts at 1, so id 0 can mean "no sequence". Delayed calls draw from the same
    // counter.
    const std::uint64_t id = ++lastId_;
    sequences_.push_back({id, &owner, Ref<Component>(&owner), handle});
    // The first step runs inside the call, as a plain function call would.
    Resume(sequences_.size() - 1);
    return SequenceHandle{id};
}

bool Scheduler::Resume(std::size_t index) {
    sequences_[index].running = true;
    // The handle is copied because resuming may start further sequences and move the entries.
    Sequence::Handle handle = sequences_[index].handle;
    handle.resume();
    // The vector may have grown while the sequence ran; look the entry up again.
    SequenceEntry& entry = sequences_[index];
    entry.running = false;
    // A stop requested during the run only set the flag, so the coroutine is destroyed here, now
    // that it is suspended.
    if (handle.done() || entry.stopped) {
        handle.destroy();
        entry.handle = {};
        entry.stopped = true;
        return false;
    }
    return true;
}

void Scheduler::StopEntry(SequenceEntry& entry) {
    if (entry.stopped) {
        return;
    }
    entry.stopped = true;
    // A sequence that stops itself is destroyed once it has suspended, never while it runs.
    if (!entry.running && entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

void Scheduler::Stop(const Component& owner, SequenceHandle handle) {
    for (SequenceEntry& entry : sequences_) {
        // The owner must match too, so a component cannot stop another's sequence.
        if (entry.id == handle.id && entry.owner == &owner) {
            StopEntry(entry);
        }
    }
}

void Scheduler::StopAll(const Component& owner) {
    for (SequenceEntry& entry : sequences_) {
        if (entry.owner == &owner) {
            StopEntry(entry);
        }
    }
}

std::size_t Scheduler::RunningSequences(const Component& owner) const {
    // Sequences waiting for their time count as running; only finished or stopped ones do not.
    return static_cast<std::size_t>(std::count_if(
        sequences_.begin(), sequences_.end(),
        [&](const SequenceEntry& entry) { return entry.owner == &owner && !entry.stopped; }));
}

void Scheduler::Invoke(Component& owner, std::string_view operation, double dueTime,
                       std::int64_t readyFrame) {
    invokes_.push_back(
        {++lastId_, &owner, Ref<Component>(&owner), std::string(operation), dueTime, readyFrame});
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view operation) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& entry) {
        return !entry.cancelled && entry.owner == &owner && entry.operation == operation;
    });
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view operation) {
    for (InvokeEntry& entry : invokes_) {
        if (entry.owner == &owner && entry.operation == operation) {
            // The flag alone is enough: RunDue checks it again just before each call, so one due
            // call can still cancel a later one.
            entry.cancelled = true;
        }
    }
}

void Scheduler::CancelAllInvokes(const Component& owner) {
    for (InvokeEntry& entry : invokes_) {
        if (entry.owner == &owner) {
            entry.cancelled = true;
        }
    }
}

void Scheduler::RunDue(Engine& engine) {
    const Time& time = engine.time();
    const auto isDue = [&](const InvokeEntry& entry) {
        return !entry.cancelled && time.FrameCount() >= entry.readyFrame &&
               time.GameTime() + kDueTolerance >= entry.dueTime;
    };
    // Delayed calls run in the order they fall due; calls they schedule wait for a later frame.
    std::vector<std::pair<double, std::uint64_t>> order;
    for (const InvokeEntry& entry : invokes_) {
        if (isDue(entry)) {
            order.emplace_back(entry.dueTime, entry.id);
        }
    }
    // Pairs sort by due time, then by id, so equal times run in the order they were requested:
    // (1.0, 7), (0.5, 9), (1.0, 4) runs as 9, 4, 7.
    std::sort(order.begin(), order.end());
    for (const auto& [dueTime, id] : order) {
        // Looked up by id each time, since an earlier call may have added entries and moved the
        // vector.
        auto it = std::find_if(invokes_.begin(), invokes_.end(),
                               [id = id](const InvokeEntry& entry) { return entry.id == id; });
        if (it == invokes_.end() || it->cancelled) {
            continue;
        }
        // Marked as used before the call, so the operation can schedule itself again and
        // IsInvoking does not count this one.
        it->cancelled = true;
        Component* owner = it->ownerRef.Get();
        // Copied because the call may grow the list and leave the iterator dangling.
        const std::string operation = it->operation;
        if (owner == nullptr) {
            continue;
        }
        if (const OperationInfo* info = owner->Type().FindOperation(operation)) {
            info->call(*owner);
        }
    }

    // The count is fixed up front: sequences started during this pass have already run their first
    // step in Start.
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        SequenceEntry& entry = sequences_[i];
        if (entry.stopped) {
            continue;
        }
        if (!entry.ownerRef) {
            // The owner is gone, so the coroutine is destroyed without being resumed.
            StopEntry(entry);
            continue;
        }
        if (entry.handle.promise().IsReady()) {
            Resume(i);
        }
    }
    Compact();
}

void Scheduler::Compact() {
    std::erase_if(sequences_, [](const SequenceEntry& entry) { return entry.stopped; });
    std::erase_if(invokes_, [](const InvokeEntry& entry) { return entry.cancelled; });
}

}  // namespace engine
