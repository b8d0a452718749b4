/*
 * Plays one effect at a time through a single audio source, which every play path first clears
 * with CheckAudioSource. PlayPan is the one operation that leads to another: it queues its own
 * clip and schedules PlayWin.
 */
#include "presentation/SoundController.hpp"

#include "platform/core/Engine.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"

namespace presentation {

void SoundController::Reflect(engine::TypeBuilder<SoundController>& type) {
    type.Field("swipeSound", &SoundController::swipeSound)
        .Field("panSound", &SoundController::panSound)
        .Field("winSound", &SoundController::winSound)
        .Field("loseSound", &SoundController::loseSound)
        .Field("panDelay", &SoundController::panDelay, engine::AtLeast(0))
        .Field("delayBeforeWinSound", &SoundController::delayBeforeWinSound, engine::AtLeast(0))
        .Operation("PlaySwipe", &SoundController::PlaySwipe)
        .Operation("PlayPan", &SoundController::PlayPan)
        .Operation("PlayWin", &SoundController::PlayWin)
        .Operation("PlayLose", &SoundController::PlayLose);
}

void SoundController::Start() {
    instance = this;
    audioSource = gameObject().GetComponent<engine::AudioSource>();
}

bool SoundController::SoundOn() const {
    // A missing "Sound" entry reads as 0, so the effects stay off until the setting is stored as
    // 1.
    return engine().prefs().GetInt("Sound", 0) == 1;
}

// Looks the source up again if the reference is empty, then drops both the current clip and a
// scheduled PlayWin, which would otherwise cut off the newer effect.
void SoundController::CheckAudioSource() {
    if (!audioSource) {
        audioSource = gameObject().GetComponent<engine::AudioSource>();
    }
    if (engine::AudioSource* source = audioSource.Get()) {
        source->Stop();
    }
    if (IsInvoking("PlayWin")) {
        CancelInvoke("PlayWin");
    }
}

void SoundController::PlayNow(const engine::AudioClip& clip) {
    CheckAudioSource();
    if (engine::AudioSource* source = audioSource.Get()) {
        source->SetClip(clip);
        source->Play();
    } else {
        engine().log().Warning(gameObject().Path() + ": SoundController: no AudioSource to play " +
                               clip.path);
    }
}

void SoundController::PlaySwipe() {
    if (SoundOn()) {
        PlayNow(swipeSound);
    }
}

void SoundController::PlayPan() {
    if (!SoundOn()) {
        return;
    }
    CheckAudioSource();
    if (engine::AudioSource* source = audioSource.Get()) {
        source->SetClip(panSound);
        source->PlayDelayed(panDelay);
    }
    // Scheduled after CheckAudioSource, which would cancel it. The wait counts from this call: a
    // panDelay of 0.2 and a delayBeforeWinSound of 0.5 bring the win sound 0.7 seconds from now.
    Invoke("PlayWin", panDelay + delayBeforeWinSound);
}

void SoundController::PlayWin() {
    if (SoundOn()) {
        PlayNow(winSound);
    }
}

void SoundController::PlayLose() {
    if (SoundOn()) {
        PlayNow(loseSound);
    }
}

}  // namespace presentation
