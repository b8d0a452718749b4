#pragma once

#include <vector>

#include "platform/audio/AudioBackend.hpp"
#include "platform/diagnostics/DiagnosticSink.hpp"

namespace engine {

// Plays nothing but keeps the same play state as a device would, from the clips' durations, on
// a clock that only Advance moves: headless runs and tests see what plays and when, without
// waiting on real time. Also the fall-back when no audio device opens.
class SilentAudioBackend final : public AudioBackend {
public:
    explicit SilentAudioBackend(DiagnosticSink sink = {});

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
    struct Source {
        AudioClipHandle clip;
        double elapsed = 0.0;
        bool paused = false;
    };

    Source* Find(AudioSourceHandle source, const char* operation);

    DiagnosticSink sink_;
    std::vector<double> durations_;
    std::vector<Source> sources_;
};

}  // namespace engine
