#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/audio/AudioBackend.hpp"
#include "platform/core/EngineSystem.hpp"

namespace engine {

class Engine;

// Owns the sound backend (the device windowed, the silent one headless), loads each clip once,
// and moves the backend's clock by the frame delta after Update.
class AudioSystem : public EngineSystem {
public:
    AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend,
                std::filesystem::path assetsDir);

    AudioBackend& Backend() { return *backend_; }
    const AudioBackend& Backend() const { return *backend_; }
    // The clip at a path under the assets folder; an invalid handle (logged once) when it does
    // not load. A missing file is looked for again at the next call.
    AudioClipHandle Clip(const std::string& path);

    // App pause and return.
    void PauseAll() { backend_->PauseAll(); }
    void ResumeAll() { backend_->ResumeAll(); }

    void AfterUpdate() override;

private:
    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::filesystem::path assetsDir_;
    std::map<std::string, AudioClipHandle> clips_;
    std::set<std::string> absent_;
};

}  // namespace engine
