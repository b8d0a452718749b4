#include "platform/audio/AudioSystem.hpp"

#include "platform/core/Engine.hpp"

namespace engine {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend,
                         std::filesystem::path assetsDir)
    : engine_(engine), backend_(std::move(backend)), assetsDir_(std::move(assetsDir)) {}

AudioClipHandle AudioSystem::Clip(const std::string& path) {
    if (const auto found = clips_.find(path); found != clips_.end()) {
        return found->second;
    }
    // The backend logs a file that does not load; the invalid handle is kept so it logs once.
    const AudioClipHandle clip = backend_->LoadClip(assetsDir_ / path);
    clips_.emplace(path, clip);
    return clip;
}

void AudioSystem::AfterUpdate() {
    backend_->Advance(engine_.time().FrameDeltaTime());
}

}  // namespace engine
