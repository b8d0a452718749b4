/*
 * Plays a clip on a backend source that is created on first use and then kept. A delayed play is
 * held here as a point in game time, which Update compares with the clock before calling Play.
 */
#include "platform/audio/AudioSource.hpp"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/services/Log.hpp"

namespace engine {

AudioSystem* AudioSource::System() {
    AudioSystem* system = engine().System<AudioSystem>();
    if (system != nullptr && !source_.IsValid()) {
        source_ = system->Backend().CreateSource();
    }
    return system;
}

void AudioSource::Play() {
    // Cleared before the early returns, so a due play that cannot start is not tried again every
    // frame.
    scheduled_ = false;
    AudioSystem* system = System();
    if (system == nullptr) {
        return;
    }
    if (!clip.IsSet()) {
        engine().log().Warning(gameObject().Path() + ": AudioSource has no clip to play");
        // Even without a clip, the earlier sound is cut off.
        system->Backend().Stop(source_);
        return;
    }
    system->Backend().Play(source_, system->Clip(clip.path));
}

void AudioSource::PlayDelayed(float seconds) {
    // Written as a negation so that NaN also plays at once.
    if (!(seconds > 0.0F)) {
        Play();
        return;
    }
    if (AudioSystem* system = System()) {
        // The old sound ends when the delay begins, not when it runs out.
        system->Backend().Stop(source_);
    }
    scheduled_ = true;
    playAt_ = engine().time().GameTime() + static_cast<double>(seconds);
}

void AudioSource::Stop() {
    scheduled_ = false;
    if (AudioSystem* system = System()) {
        system->Backend().Stop(source_);
    }
}

bool AudioSource::IsPlaying() const {
    // Asks the engine directly, since System() may create a source and this is a const query.
    const AudioSystem* system = engine().System<AudioSystem>();
    return system != nullptr && source_.IsValid() && system->Backend().IsPlaying(source_);
}

void AudioSource::Update() {
    // The same tolerance as timed waits: a delay of exactly N frames ends on frame N.
    if (scheduled_ && engine().time().GameTime() + 1e-6 >= playAt_) {
        Play();
    }
}

void AudioSource::DumpState(nlohmann::json& out) const {
    out["playing"] = IsPlaying();
    out["scheduled"] = scheduled_;
}

}  // namespace engine
