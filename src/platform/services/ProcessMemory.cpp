#include "platform/services/ProcessMemory.hpp"

#include <malloc.h>

#include <cstddef>

#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace engine {

ProcessMemory SampleProcessMemory() {
    ProcessMemory memory;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            memory.rssKb = std::stol(line.substr(6));
        } else if (line.starts_with("VmHWM:")) {
            memory.peakKb = std::stol(line.substr(6));
        }
    }
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator serves every block; glibc's counts none of them.
    memory.heapInUseKb = static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 heap = mallinfo2();
    memory.heapInUseKb = static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
#endif
    return memory;
}

}  // namespace engine
