#include "platform/runtime/FrameLoop.hpp"

#include "platform/core/Engine.hpp"

namespace engine {

void RunFrame(Engine& engine, float deltaSeconds) {
    // 1. Touches and pointer buttons: what went down, is held or went up this frame.
    engine.PollInput();
    if (engine.GamePaused()) {
        // A full-screen advertisement is up: only it and the UI answer, nothing else moves.
        engine.RunPausedFrame(deltaSeconds);
        return;
    }
    engine.BeginFrame(deltaSeconds);
    // 2. Start for components enabled since the last frame, before any of their ticks.
    engine.RunStarts();
    // 3. Zero or more physics steps for the elapsed time: FixedUpdate, bodies, contacts.
    engine.RunFixedSteps();
    // 4. Update.
    engine.RunUpdate();
    // 5. Delayed calls that fell due, then sequences whose wait is over.
    engine.RunDelayedCallsAndSequences();
    // 6. The scene and the UI (windowed only; systems that draw nothing do nothing here).
    engine.Render();
    // 7. Deferred destroys, then a pending scene load.
    engine.EndFrame();
}

}  // namespace engine
