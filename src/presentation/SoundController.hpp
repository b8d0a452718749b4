#pragma once

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/Reflection.hpp"

namespace presentation {

// The game's four sound effects on one audio source, each played only while the sound switch
// is on. Every new effect cuts off the one playing; the win sound follows the pan sound unless
// another effect comes first. Scene data calls the play operations.
class SoundController : public engine::Component {
public:
    engine::AudioClip swipeSound;
    engine::AudioClip panSound;
    engine::AudioClip winSound;
    engine::AudioClip loseSound;
    engine::Ref<engine::AudioSource> audioSource;
    static inline engine::Ref<SoundController> instance;
    float panDelay = 0.0F;
    float delayBeforeWinSound = 0.0F;

    static void Reflect(engine::TypeBuilder<SoundController>& type);

    void Start() override;
    void PlaySwipe();
    void PlayPan();
    void PlayWin();
    void PlayLose();
    void CheckAudioSource();

private:
    bool SoundOn() const;
    void PlayNow(const engine::AudioClip& clip);
};

}  // namespace presentation
