#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.hpp"
#include "platform/diagnostics/DiagnosticSink.hpp"

struct Mix_Chunk;

namespace engine {

// The sound device through SDL2_mixer; each source is one mixer channel.
class MixerAudioBackend final : public AudioBackend {
public:
    // nullptr, with an error naming the reason, when no audio device opens.
    static std::unique_ptr<MixerAudioBackend> Open(DiagnosticSink sink);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    AudioClipHandle LoadClip(const std::filesystem::path& path) override;
    double Duration(AudioClipHandle clip) const override;
    AudioSourceHandle CreateSource() override;
    void Play(AudioSourceHandle source, AudioClipHandle clip) override;
    void Stop(AudioSourceHandle source) override;
    bool IsPlaying(AudioSourceHandle source) const override;
    void PauseAll() override;
    void ResumeAll() override;
    void Advance(double seconds) override;

private:
    MixerAudioBackend(DiagnosticSink sink, int frequency, int frameBytes);
    bool Exists(AudioSourceHandle source, const char* operation) const;

    DiagnosticSink sink_;
    int frequency_;
    int frameBytes_;
    std::vector<Mix_Chunk*> clips_;
    int channels_ = 0;
};

// The device when one opens, otherwise the silent backend (with a warning).
std::unique_ptr<AudioBackend> OpenAudio(DiagnosticSink sink);

}  // namespace engine
