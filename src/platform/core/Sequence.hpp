#pragma once

#include <cstdint>
#include <utility>
#include "platform/core/Coroutine.hpp"

namespace engine {

class Time;

// A timed sequence: a coroutine of a component that the frame loop resumes. Starting one runs
// its first step inside the start call; `co_await WaitSeconds(s)` resumes it in the first frame
// whose game time is at or past the end of the wait (never the same frame), `co_await
// NextFrame()` in the next frame.
class Sequence {
public:
    struct promise_type {
        const Time* time = nullptr;
        double wakeTime = 0.0;
        std::int64_t readyFrame = 0;

        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        void WaitUntil(double gameTime);
        bool IsReady() const;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Hands the coroutine to the scheduler, which then owns it.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

// Names one running sequence so that its owner can stop it.
struct SequenceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

}  // namespace engine
