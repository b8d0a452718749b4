#pragma once

#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"

namespace engine {

class AudioSystem;

// Plays one clip at a time through the Audio system. PlayDelayed waits on game time, so a
// paused game holds the sound back too. Disabling the source stops it.
class AudioSource : public Component {
public:
    AudioClip clip;

    void SetClip(AudioClip value) { clip = std::move(value); }
    // Plays the clip from its start, cutting off what played before and any delayed play.
    void Play();
    // Plays the clip once `seconds` of game time have passed (at once when not positive).
    void PlayDelayed(float seconds);
    // Stops the sound and drops a delayed play.
    void Stop();
    // Sounding now; a delayed play that has not started yet does not count.
    bool IsPlaying() const;
    bool IsScheduled() const { return scheduled_; }

    void Update() override;
    void OnDisable() override { Stop(); }
    void DumpState(nlohmann::json& out) const override;

    static void Reflect(TypeBuilder<AudioSource>& type) {
        type.Field("clip", &AudioSource::clip)
            .Operation("Play", &AudioSource::Play)
            .Operation("Stop", &AudioSource::Stop);
    }

private:
    AudioSystem* System();

    AudioSourceHandle source_;
    bool scheduled_ = false;
    double playAt_ = 0.0;
};

}  // namespace engine
