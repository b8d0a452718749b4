/*
 * Declares the collector's start settings and the three ways reading its arguments can end: usable
 * options, a wish for the usage text, or a fault to show.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "collector/RateLimiter.hpp"

namespace collector {

struct CollectorOptions {
    std::filesystem::path folder;
    std::uint16_t port = 8787;
    RateLimits limits;
};

struct HelpWanted {};
struct OptionsFault {
    std::string what;
};

std::variant<CollectorOptions, HelpWanted, OptionsFault> ParseOptions(
    const std::vector<std::string>& arguments);

extern const char* const kCollectorUsage;

}  // namespace collector
