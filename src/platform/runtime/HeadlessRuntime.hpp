#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/RuntimeCore.hpp"

namespace engine {

class AdPlaceholders;
class AudioSystem;
class UiSystem;

// The game without a window, GL or audio device, stepped with a fixed frame delta: what tests,
// benchmarks and command-line runs use. Sounds keep their play state on the silent backend and
// the UI lays out against the 1080 x 1920 reference screen, so both can be checked headless.
class HeadlessRuntime {
public:
    explicit HeadlessRuntime(const RuntimeConfig& config);

    bool Start(const std::string& scene = "") { return core_.Start(scene); }
    // One frame; false, and no frame, once a replayed recording is over.
    bool Step();
    // Up to `frames` frames, fewer when the game fails or a replay ends.
    void Run(std::int64_t frames);

    Engine& engine() { return core_.engine(); }
    SceneData& sceneData() { return core_.sceneData(); }
    Log& log() { return core_.log(); }
    const Log& log() const { return core_.log(); }
    Prefs& prefs() { return core_.prefs(); }
    Analytics& analytics() { return core_.analytics(); }
    Device& device() { return core_.device(); }
    RawFiles& rawFiles() { return core_.rawFiles(); }
    RuntimeCore& core() { return core_; }
    SimulatedAdsService& ads() { return core_.ads(); }
    AdPlaceholders& adPlaceholders() { return *adPlaceholders_; }
    UiSystem& ui() { return *ui_; }
    AudioSystem& audio() { return *audio_; }
    float FrameDelta() const { return frameDelta_; }

private:
    RuntimeCore core_;
    UiSystem* ui_;
    AudioSystem* audio_;
    AdPlaceholders* adPlaceholders_;
    float frameDelta_;
};

}  // namespace engine
