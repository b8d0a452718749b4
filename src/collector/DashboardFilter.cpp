/*
 * Turns the dashboard's query values into a checked filter and day numbers back into text.
 * ReadFilter starts from the default range, replaces each bound that is given and not empty, then
 * checks the order of the two. Days are counted from 1970-01-01, so 1970-01-02 is day 1.
 */
#include "collector/DashboardFilter.hpp"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace collector {
namespace {

// Takes exactly ten characters with dashes at positions 4 and 7, so "2027-1-4" is refused.
std::optional<std::int64_t> ReadDay(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    // Each part must be digits to its full length: "1x" stops early and fails.
    const auto number = [&](std::size_t at, std::size_t length, int& value) {
        const char* begin = text.data() + at;
        auto [stop, error] = std::from_chars(begin, begin + length, value);
        return error == std::errc() && stop == begin + length;
    };
    int year = 0;
    int month = 0;
    int day = 0;
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day)) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // ok() refuses days the calendar lacks, such as 2027-02-29; years before 1970 would give
    // negative day numbers.
    if (!date.ok() || year < 1970) {
        return std::nullopt;
    }
    return std::chrono::sys_days(date).time_since_epoch().count();
}

}  // namespace

std::variant<DashboardFilter, FilterFault> ReadFilter(const std::optional<std::string>& from,
                                                      const std::optional<std::string>& to,
                                                      const std::optional<std::string>& build) {
    DashboardFilter filter;
    // Pairs each query value with the field it sets, so one loop reads both bounds and names the
    // right one in a fault.
    struct Bound {
        const char* name;
        const std::optional<std::string>& text;
        std::int64_t& day;
    };
    for (const Bound& bound :
         {Bound{"from", from, filter.fromDay}, Bound{"to", to, filter.toDay}}) {
        if (!bound.text || bound.text->empty()) {
            continue;
        }
        std::optional<std::int64_t> read = ReadDay(*bound.text);
        if (!read) {
            return FilterFault{std::string(bound.name) + ": expected a day as YYYY-MM-DD, got \"" +
                               *bound.text + "\""};
        }
        bound.day = *read;
    }
    // Checked only once both bounds are read. Equal days pass and mean a range of one day.
    if (filter.fromDay > filter.toDay) {
        return FilterFault{"from: the day is after to"};
    }
    if (build) {
        if (build->size() > 256) {
            return FilterFault{"build: longer than 256 characters"};
        }
        filter.build = *build;
    }
    return filter;
}

std::string DayText(std::int64_t day) {
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day))};
    // Room for the ten characters of a four-digit year's date and the closing zero, with some to
    // spare.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

}  // namespace collector
