#include <malloc.h>

#include "platform/services/ProcessMemory.hpp"

namespace engine {

// The browser tells a page nothing of resident memory; the heap is the module's own.
ProcessMemory SampleProcessMemory() {
    ProcessMemory memory;
    memory.heapInUseKb = static_cast<long>(mallinfo().uordblks / 1024);
    return memory;
}

}  // namespace engine
