#include "platform/audio/AudioSystem.hpp"

#include <system_error>

#include "platform/core/Engine.hpp"

namespace engine {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend,
                         std::filesystem::path assetsDir)
    : engine_(engine), backend_(std::move(backend)), assetsDir_(std::move(assetsDir)) {}

AudioClipHandle AudioSystem::Clip(const std::string& path) {
    if (const auto found = clips_.find(path); found != clips_.end()) {
        return found->second;
    }
    const std::filesystem::path file = assetsDir_ / path;
    std::error_code error;
    const bool present = std::filesystem::exists(file, error);
    // A file that is not there yet is looked for again at every play, since the web build
    // writes the sounds a moment after the menu shows; it is logged the first time only.
    if (!present && !absent_.insert(path).second) {
        return {};
    }
    // The backend logs a file that does not load; a file that is there but broken keeps its
    // invalid handle, so it logs once.
    const AudioClipHandle clip = backend_->LoadClip(file);
    if (present) {
        clips_.emplace(path, clip);
    }
    return clip;
}

void AudioSystem::AfterUpdate() {
    backend_->Advance(engine_.time().FrameDeltaTime());
}

}  // namespace engine
