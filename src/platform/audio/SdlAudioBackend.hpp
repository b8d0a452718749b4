#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.hpp"
#include "platform/diagnostics/DiagnosticSink.hpp"

namespace engine {

// The sound device through SDL's own audio callback: clips are converted to the device's format
// when loaded and mixed by SampleMixer, one voice per source.
class SdlAudioBackend final : public AudioBackend {
public:
    // nullptr when no audio device opens; `failure` then holds SDL's reason.
    static std::unique_ptr<SdlAudioBackend> Open(DiagnosticSink sink, std::string& failure);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    AudioClipHandle LoadClip(const std::filesystem::path& path) override;
    double Duration(AudioClipHandle clip) const override;
    AudioSourceHandle CreateSource() override;
    void Play(AudioSourceHandle source, AudioClipHandle clip) override;
    void Stop(AudioSourceHandle source) override;
    bool IsPlaying(AudioSourceHandle source) const override;
    void PauseAll() override;
    void ResumeAll() override;
    void Advance(double seconds) override;

    // What the callback reads: it lives until the device is closed, which may be after this
    // backend is gone.
    struct Shared;

private:
    SdlAudioBackend(DiagnosticSink sink, std::uint32_t device, std::unique_ptr<Shared> shared);
    bool Exists(AudioSourceHandle source, const char* operation) const;

    DiagnosticSink sink_;
    std::uint32_t device_;
    std::unique_ptr<Shared> shared_;
    std::uint32_t sources_ = 0;
};

// The device when one opens, otherwise the silent backend, with one warning line that gives
// SDL's reason.
std::unique_ptr<AudioBackend> OpenAudio(DiagnosticSink sink);

}  // namespace engine
