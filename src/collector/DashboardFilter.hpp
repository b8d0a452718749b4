#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace collector {

// Which events the dashboard reads: the days of the players' clocks from `fromDay` to `toDay`
// (days since 1970-01-01 in UTC, both included) and one build, or every build when empty.
struct DashboardFilter {
    std::int64_t fromDay = 0;
    std::int64_t toDay = 1'000'000;
    std::string build;

    std::int64_t FromMs() const { return fromDay * kDayMs; }
    std::int64_t ToMs() const { return (toDay + 1) * kDayMs - 1; }

    static constexpr std::int64_t kDayMs = 86'400'000;
};

struct FilterFault {
    std::string what;
};

// Reads the address's `from`, `to` (YYYY-MM-DD) and `build`; an absent one leaves its default.
std::variant<DashboardFilter, FilterFault> ReadFilter(const std::optional<std::string>& from,
                                                      const std::optional<std::string>& to,
                                                      const std::optional<std::string>& build);

// "2027-01-04" for the day since 1970-01-01.
std::string DayText(std::int64_t day);

}  // namespace collector
