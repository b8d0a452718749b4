/*
 * Writes log lines to stderr, each with its level in front; the three public functions differ only
 * in that level.
 */
#include "collector/Log.hpp"

#include <iostream>
#include <mutex>
#include <string>

namespace collector {
namespace {

void Write(std::string_view level, std::string_view line) {
    static std::mutex mutex;
    // Built before the lock is taken, so threads wait for each other only during the output.
    std::string text = "[" + std::string(level) + "] collector: " + std::string(line) + "\n";
    std::lock_guard lock(mutex);
    std::cerr << text << std::flush;
}

}  // namespace

void LogInfo(std::string_view line) {
    Write("info", line);
}
void LogWarning(std::string_view line) {
    Write("warning", line);
}
void LogError(std::string_view line) {
    Write("error", line);
}

}  // namespace collector
