// A test build, never shipped: `crash_on_purpose KIND DATA_FOLDER` starts the game's crash
// reporting on the folder, logs one line and crashes the way KIND says.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/crash/CrashReporting.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Log.hpp"

// The sanitizers would report these faults themselves and end the process their own way; the
// point is the fault as a shipped build meets it.
#define ON_PURPOSE __attribute__((noinline, no_sanitize("address", "undefined")))

namespace on_purpose {

ON_PURPOSE void WriteThroughNull() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

ON_PURPOSE void Abort() {
    std::abort();
}

ON_PURPOSE void DivideByZero() {
    volatile int one = 1;
    volatile int zero = 0;
    volatile int quotient = one / zero;
    (void)quotient;
}

// A page mapped from a file that has no bytes behind it.
ON_PURPOSE void ReadPastMappedFile(const std::filesystem::path& folder) {
    const std::string path = (folder / "empty-mapped-file").string();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
    if (page == MAP_FAILED) {
        std::cerr << "cannot map " << path << "\n";
        std::exit(3);
    }
    volatile const char* byte = static_cast<const char*>(page);
    (void)*byte;
}

ON_PURPOSE void ThrowUncaught() {
    throw std::runtime_error("thrown on purpose");
}

// Deeper than any stack: it ends only in the overflow.
volatile int bottomless = 1 << 30;

ON_PURPOSE int Recurse(int depth) {
    if (depth == bottomless) {
        return 0;
    }
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return Recurse(depth + 1) + frame[0];
}

}  // namespace on_purpose

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: crash_on_purpose segv|abort|fpe|bus|exception|stack-overflow FOLDER\n";
        return 2;
    }
    const std::string kind = argv[1];
    const std::filesystem::path folder = argv[2];
    const std::map<std::string, void (*)(const std::filesystem::path&)> crashes = {
        {"segv", [](const std::filesystem::path&) { on_purpose::WriteThroughNull(); }},
        {"abort", [](const std::filesystem::path&) { on_purpose::Abort(); }},
        {"fpe", [](const std::filesystem::path&) { on_purpose::DivideByZero(); }},
        {"bus", on_purpose::ReadPastMappedFile},
        {"exception", [](const std::filesystem::path&) { on_purpose::ThrowUncaught(); }},
        {"stack-overflow", [](const std::filesystem::path&) { on_purpose::Recurse(0); }},
    };
    const auto crash = crashes.find(kind);
    if (crash == crashes.end()) {
        std::cerr << "crash_on_purpose: no crash of kind " << kind << "\n";
        return 2;
    }
    std::filesystem::create_directories(folder);
    engine::Log log;
    log.SetEchoToStderr(false);
    engine::Analytics analytics(log);
    engine::CrashReporting reporting({folder, GAME_VERSION}, log, analytics);
    log.Info("about to crash on purpose: " + kind);
    crash->second(folder);
    std::cerr << "crash_on_purpose: " << kind << " did not crash\n";
    return 1;
}
