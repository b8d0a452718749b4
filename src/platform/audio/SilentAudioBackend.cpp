/*
 * Keeps a duration for each loaded clip and an elapsed time for each source, and works out what is
 * playing by comparing the two. Handle ids are positions in these vectors counted from 1, which is
 * why lookups subtract 1. Advance moves the elapsed times on; no thread or system clock is
 * involved.
 */
#include "platform/audio/SilentAudioBackend.hpp"

#include <string>

#include "platform/audio/WavDuration.hpp"

namespace engine {

SilentAudioBackend::SilentAudioBackend(DiagnosticSink sink) : sink_(OrStderr(std::move(sink))) {}

AudioClipHandle SilentAudioBackend::LoadClip(const std::filesystem::path& path) {
    std::string error;
    const std::optional<double> duration = ReadWavDuration(path, error);
    if (!duration) {
        sink_(DiagnosticLevel::Error, "Cannot load the sound " + path.string() + ": " + error);
        return {};
    }
    durations_.push_back(*duration);
    return AudioClipHandle{static_cast<std::uint32_t>(durations_.size())};
}

double SilentAudioBackend::Duration(AudioClipHandle clip) const {
    if (!clip.IsValid() || clip.id > durations_.size()) {
        return 0.0;
    }
    return durations_[clip.id - 1];
}

AudioSourceHandle SilentAudioBackend::CreateSource() {
    sources_.emplace_back();
    return AudioSourceHandle{static_cast<std::uint32_t>(sources_.size())};
}

// The pointer is good only until CreateSource next grows sources_, so callers use it at once and
// do not keep it.
SilentAudioBackend::Source* SilentAudioBackend::Find(AudioSourceHandle source,
                                                     const char* operation) {
    if (!source.IsValid() || source.id > sources_.size()) {
        sink_(DiagnosticLevel::Warning, std::string(operation) + ": audio source " +
                                            std::to_string(source.id) + " does not exist");
        return nullptr;
    }
    return &sources_[source.id - 1];
}

// Replaces the whole state, so playing again restarts from zero and clears a pause. The clip is
// not checked: an unknown one has duration 0 and so never counts as playing.
void SilentAudioBackend::Play(AudioSourceHandle source, AudioClipHandle clip) {
    if (Source* found = Find(source, "Play")) {
        *found = Source{clip, 0.0, false};
    }
}

void SilentAudioBackend::Stop(AudioSourceHandle source) {
    if (Source* found = Find(source, "Stop")) {
        *found = Source{};
    }
}

// A paused source still counts as playing. An unknown source gives false without the warning that
// Find would log.
bool SilentAudioBackend::IsPlaying(AudioSourceHandle source) const {
    if (!source.IsValid() || source.id > sources_.size()) {
        return false;
    }
    const Source& found = sources_[source.id - 1];
    return found.clip.IsValid() && found.elapsed < Duration(found.clip);
}

void SilentAudioBackend::PauseAll() {
    for (Source& source : sources_) {
        source.paused = true;
    }
}

void SilentAudioBackend::ResumeAll() {
    for (Source& source : sources_) {
        source.paused = false;
    }
}

void SilentAudioBackend::Advance(double seconds) {
    if (seconds <= 0.0) {
        return;
    }
    for (Source& source : sources_) {
        if (!source.paused) {
            source.elapsed += seconds;
        }
    }
}

}  // namespace engine
