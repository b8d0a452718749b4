#pragma once

namespace engine {

// This process's memory: resident and peak resident, from the kernel's own account, and the heap
// in use, from the allocator's. Resident memory that grows while the heap in use does not is the
// allocator keeping freed pages, not a leak. Zero where the platform does not tell.
struct ProcessMemory {
    long rssKb = 0;
    long peakKb = 0;
    long heapInUseKb = 0;
};

ProcessMemory SampleProcessMemory();

}  // namespace engine
