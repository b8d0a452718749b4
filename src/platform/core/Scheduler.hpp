#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.hpp"
#include "platform/core/Sequence.hpp"

namespace engine {

class Component;
class Engine;

// Delayed calls and timed sequences, keyed by their owning component, so that nothing ever runs
// on a destroyed component.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    SequenceHandle Start(Component& owner, Sequence sequence, const class Time& time);
    void Stop(const Component& owner, SequenceHandle handle);
    void StopAll(const Component& owner);
    std::size_t RunningSequences(const Component& owner) const;

    void Invoke(Component& owner, std::string_view operation, double dueTime,
                std::int64_t readyFrame);
    bool IsInvoking(const Component& owner, std::string_view operation) const;
    void CancelInvoke(const Component& owner, std::string_view operation);
    void CancelAllInvokes(const Component& owner);

    // Step 5 of the frame: due delayed calls in the order they fall due, then sequences.
    void RunDue(Engine& engine);

private:
    struct SequenceEntry {
        std::uint64_t id;
        const Component* owner;
        Ref<Component> ownerRef;
        Sequence::Handle handle;
        bool running = false;
        bool stopped = false;
    };
    struct InvokeEntry {
        std::uint64_t id;
        const Component* owner;
        Ref<Component> ownerRef;
        std::string operation;
        double dueTime;
        std::int64_t readyFrame;
        bool cancelled = false;
    };

    // Resumes one sequence; returns false when it is finished or was stopped meanwhile.
    bool Resume(std::size_t index);
    void StopEntry(SequenceEntry& entry);
    void Compact();

    std::vector<SequenceEntry> sequences_;
    std::vector<InvokeEntry> invokes_;
    std::uint64_t lastId_ = 0;
};

}  // namespace engine
