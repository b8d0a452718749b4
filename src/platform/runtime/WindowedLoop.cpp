/*
 * Runs the start steps in a row, then blocks in the frame loop until a step fails, a quit is
 * requested or the frame count is reached.
 */
#include <SDL.h>

#include "platform/render/GlRenderBackend.hpp"
#include "platform/render/Window.hpp"
#include "platform/runtime/FramePacer.hpp"
#include "platform/runtime/SdlPacingClock.hpp"
#include "platform/runtime/WindowedRuntime.hpp"

namespace engine {

bool WindowedRuntime::Start(const std::string& scene) {
    for (const std::function<bool()>& step : StartSteps(scene)) {
        if (!step()) {
            return false;
        }
    }
    return true;
}

void WindowedRuntime::Run(std::optional<std::int64_t> frames) {
    SdlPacingClock clock;
    FramePacer pacer(
        clock, PacingSettings{window_->RefreshRate(), config_.vsync, window_->VsyncAccepted()},
        LogDiagnostics(core_.log()));
    // The hook refers to the local pacer, so it must be cleared before Run() returns.
    beforeSwap_ = [this, &pacer] {
        return pacer.BeforeSwap([this] { backend_->FinishDrawing(); });
    };
    StartClock();
    pacer.Restart();
    std::int64_t done = 0;
    while (!frames || done < *frames) {
        if (!Step() || engine().QuitRequested()) {
            break;
        }
        if (Paused()) {
            // The null event leaves whatever arrives in the queue for the next Step(); paused
            // passes do not count towards the frame limit.
            SDL_WaitEventTimeout(nullptr, 100);
            pacer.Restart();
        } else {
            ++done;
            pacer.EndOfPass(Presented());
        }
    }
    beforeSwap_ = nullptr;
    FinishClock();
    figures_.SetQuitRequested(std::chrono::steady_clock::now(), config_.launched);
}

}  // namespace engine
