#pragma once

#include "platform/runtime/PacingClock.hpp"

namespace engine {

// The steady clock, the thread's sleeps, and SDL's event queue for a wait that input ends.
class SdlPacingClock final : public PacingClock {
public:
    double Now() override;
    void Sleep(double seconds) override;
    void Yield() override;
    bool WaitForInput(double seconds) override;
};

}  // namespace engine
