#pragma once

#include <iosfwd>

#include "autoplay/Soak.hpp"

namespace engine {
class Log;
}

namespace autoplay {

MemorySample SampleMemory(int stage);

// Adds the error lines logged since the last count to the figures, quoting the first of them.
void CountErrorLines(const engine::Log& log, SoakFigures& figures);

// One progress line: the figures so far, with the memory sample taken at this stage.
void WriteProgress(std::ostream& out, const SoakFigures& figures, const MemorySample& sample);

}  // namespace autoplay
