#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// The last lines the log wrote, in memory taken once when the log is made: a crash handler copies
// them into its report without touching the heap. A line longer than a slot keeps its head.
class RecentLogLines {
public:
    static constexpr std::size_t kLines = 32;
    static constexpr std::size_t kLineBytes = 240;

    void Add(std::string_view line);

    // How many lines are kept, and the i-th of them, oldest first. Both only read fixed memory,
    // so a signal handler may call them.
    std::size_t Count() const;
    std::string_view Line(std::size_t index) const;

private:
    struct Slot {
        std::atomic<std::uint32_t> length{0};
        std::array<char, kLineBytes> text{};
    };

    std::array<Slot, kLines> slots_{};
    std::atomic<std::uint64_t> added_{0};
};

}  // namespace engine
