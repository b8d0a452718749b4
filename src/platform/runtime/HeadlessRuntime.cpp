#include "platform/runtime/HeadlessRuntime.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SilentAudioBackend.hpp"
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

void HeadlessRuntime::Step() {
    RunFrame(core_.engine(), frameDelta_);
}

void HeadlessRuntime::Run(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames && !core_.engine().Failed(); ++i) {
        Step();
    }
}

}  // namespace engine
