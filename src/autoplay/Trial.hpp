#pragma once

#include "platform/runtime/HeadlessRuntime.hpp"

namespace autoplay {

// A trial's child writes nothing anywhere: its log lines, events and input belong to a future
// that did not happen.
void Silence(engine::HeadlessRuntime& runtime);

}  // namespace autoplay
