/*
 * Adds the voices up in 32-bit sums and narrows them to 16 bits once per Mix. Play and StopAll
 * only set the clip and position that Mix reads, so a change is heard from the next Mix on.
 */
#include "platform/audio/SampleMixer.hpp"

#include <algorithm>
#include <limits>

namespace engine {

std::size_t SampleMixer::AddVoice() {
    voices_.emplace_back();
    return voices_.size() - 1;
}

void SampleMixer::Play(std::size_t voice, const Clip* clip) {
    voices_.at(voice) = Voice{clip, 0};
}

bool SampleMixer::IsPlaying(std::size_t voice) const {
    const Voice& playing = voices_.at(voice);
    return playing.clip != nullptr && playing.position < playing.clip->size();
}

void SampleMixer::StopAll() {
    for (Voice& voice : voices_) {
        voice = Voice{};
    }
}

void SampleMixer::Mix(std::span<std::int16_t> out) {
    sum_.assign(out.size(), 0);
    for (Voice& voice : voices_) {
        if (voice.clip == nullptr) {
            continue;
        }
        // The subtraction cannot wrap, since a voice is cleared once it reaches its clip's end.
        // With 100 samples left and 512 wanted, 100 are added.
        const std::size_t count = std::min(out.size(), voice.clip->size() - voice.position);
        for (std::size_t i = 0; i < count; ++i) {
            sum_[i] += (*voice.clip)[voice.position + i];
        }
        voice.position += count;
        if (voice.position >= voice.clip->size()) {
            voice = Voice{};
        }
    }
    // Clamped after summing: 30000 + 10000 gives 32767, but a third voice at -20000 gives exactly
    // 20000.
    constexpr std::int32_t kLow = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t kHigh = std::numeric_limits<std::int16_t>::max();
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::int16_t>(std::clamp(sum_[i], kLow, kHigh));
    }
}

}  // namespace engine
