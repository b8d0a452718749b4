#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Mixes clips of 16-bit samples, one voice per source: a voice plays its clip once from the
// start, a new clip on the same voice cuts the old one off. The caller serialises access (the
// device's audio thread mixes while the game starts and stops voices).
class SampleMixer {
public:
    using Clip = std::vector<std::int16_t>;

    // The new voice's index; voices are never removed.
    std::size_t AddVoice();
    // The clip must stay alive and unchanged while it plays; nullptr stops the voice.
    void Play(std::size_t voice, const Clip* clip);
    bool IsPlaying(std::size_t voice) const;
    void StopAll();

    // Fills `out` with the sum of every playing voice, clamped to the 16-bit range, and moves
    // each voice on by as many samples.
    void Mix(std::span<std::int16_t> out);

private:
    struct Voice {
        const Clip* clip = nullptr;
        std::size_t position = 0;
    };

    std::vector<Voice> voices_;
    std::vector<std::int32_t> sum_;
};

}  // namespace engine
