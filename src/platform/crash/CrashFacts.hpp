#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine::crash {

// What a crash handler knows at the moment of the crash, in memory it already owned.
struct CrashFacts {
    std::string_view build;
    std::int64_t unixTime = 0;
    int signal = 0;
    int code = 0;                     // si_code: how the signal came (a fault, kill, ...)
    std::uintptr_t faultAddress = 0;  // for a fault: the address it touched
    bool hasFaultAddress = false;
    // For an uncaught exception: its mangled type name, and what() when it is a std::exception.
    std::string_view exceptionType;
    std::string_view exceptionWhat;
    bool uncaughtException = false;
    std::span<void* const> frames;  // return addresses, the innermost first
};

}  // namespace engine::crash
