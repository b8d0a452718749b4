#include "platform/services/ProcessMemory.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace engine {
namespace {

// The figures are read from the system, so only their relations are certain: what is held shows
// in the heap in use and in resident memory, and the peak is never below the present.
TEST(ProcessMemory, AHeldBlockShowsInTheHeapAndInResidentMemory) {
    const ProcessMemory before = SampleProcessMemory();
    constexpr std::size_t kBytes = 16U << 20U;
    const auto block = std::make_unique<char[]>(kBytes);
    std::memset(block.get(), 1, kBytes);
    const ProcessMemory during = SampleProcessMemory();

    EXPECT_GT(before.rssKb, 0);
    EXPECT_GE(during.peakKb, during.rssKb);
    EXPECT_GE(during.heapInUseKb - before.heapInUseKb, static_cast<long>(kBytes / 1024));
    EXPECT_GE(during.rssKb - before.rssKb, static_cast<long>(kBytes / 1024) / 2);
}

}  // namespace
}  // namespace engine
