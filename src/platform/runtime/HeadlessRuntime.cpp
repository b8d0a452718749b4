/*
 * Advances the game frame by frame on top of the shared core, to which the constructor adds silent
 * audio, the UI and the ad placeholders. Each step goes from the input tape to the engine and back
 * to the tape, and a run repeats steps until its count, a failure or a refused step ends it.
 */
#include "platform/runtime/HeadlessRuntime.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SilentAudioBackend.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/FrameLoop.hpp"
#include "platform/ui/AdPlaceholders.hpp"
#include "platform/ui/UiSystem.hpp"

namespace engine {

HeadlessRuntime::HeadlessRuntime(const RuntimeConfig& config)
    : core_(config), frameDelta_(config.fixedDeltaTime) {
    Engine& engine = core_.engine();
    audio_ = &engine.AddSystem(std::make_unique<AudioSystem>(
        engine, std::make_unique<SilentAudioBackend>(LogDiagnostics(core_.log())),
        config.assetsDir));
    ui_ = &engine.AddSystem(std::make_unique<UiSystem>(engine));
    adPlaceholders_ = &engine.AddSystem(std::make_unique<AdPlaceholders>(engine, core_.ads()));
}

bool HeadlessRuntime::Step() {
    if (core_.engine().QuitRequested()) {
        return false;
    }
    Input& input = *core_.engine().System<Input>();
    // The frame has to run on the answered delta, since a replay puts the recorded one in place of
    // frameDelta_.
    const std::optional<float> delta = core_.tape().BeginFrame(input, frameDelta_);
    if (!delta) {
        return false;
    }
    RunFrame(core_.engine(), *delta);
    // Comes after the frame because it also moves the tape on to the next recorded index.
    core_.tape().EndFrame(input);
    return true;
}

void HeadlessRuntime::Run(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames && !core_.engine().Failed(); ++i) {
        if (!Step()) {
            return;
        }
    }
}

}  // namespace engine
