#include "platform/core/Sequence.hpp"

#include <cstdio>
#include <exception>

#include "platform/core/Time.hpp"

namespace engine {

namespace {
// Frame times are sums of float deltas; a wait of exactly 1 s must not slip a frame on rounding.
constexpr double kWakeTolerance = 1e-6;
}  // namespace

void Sequence::promise_type::unhandled_exception() {
    // Game code reports failures through the log and never throws; a throw is a programming
    // error, so stop at the point of failure rather than run on with a half-done sequence.
    std::fputs("fatal: a timed sequence threw an exception\n", stderr);
    std::terminate();
}

void Sequence::promise_type::WaitUntil(double gameTime) {
    wakeTime = gameTime;
    readyFrame = time->FrameCount() + 1;
}

bool Sequence::promise_type::IsReady() const {
    return time->FrameCount() >= readyFrame && time->GameTime() + kWakeTolerance >= wakeTime;
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) {
        handle_.destroy();
    }
}

void WaitSeconds::await_suspend(Sequence::Handle handle) const {
    auto& promise = handle.promise();
    promise.WaitUntil(promise.time->GameTime() + seconds);
}

void NextFrame::await_suspend(Sequence::Handle handle) const {
    auto& promise = handle.promise();
    promise.WaitUntil(promise.time->GameTime());
}

}  // namespace engine
