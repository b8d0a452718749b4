/*
 * Keeps the latest lines in a ring of fixed slots, picked by a running total modulo kLines. Add
 * must not run on two threads at once, since it loads and stores that total separately.
 */
#include "platform/services/RecentLogLines.hpp"

#include <algorithm>

namespace engine {

void RecentLogLines::Add(std::string_view line) {
    const std::uint64_t added = added_.load(std::memory_order_relaxed);
    Slot& slot = slots_[added % kLines];
    const std::size_t length = std::min(line.size(), kLineBytes);
    std::copy_n(line.data(), length, slot.text.data());
    slot.length.store(static_cast<std::uint32_t>(length), std::memory_order_relaxed);
    // Stored last, with release, so a reader that acquires the new total also sees this slot's
    // text and length.
    added_.store(added + 1, std::memory_order_release);
}

std::size_t RecentLogLines::Count() const {
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(added_.load(std::memory_order_acquire), kLines));
}

std::string_view RecentLogLines::Line(std::size_t index) const {
    const std::uint64_t added = added_.load(std::memory_order_acquire);
    // After 40 lines Count() is 32 and oldest is 8: index 0 reads slot 8, index 31 slot 39 % 32 =
    // 7.
    const std::uint64_t oldest = added - Count();
    const Slot& slot = slots_[(oldest + index) % kLines];
    return {slot.text.data(), slot.length.load(std::memory_order_relaxed)};
}

}  // namespace engine
