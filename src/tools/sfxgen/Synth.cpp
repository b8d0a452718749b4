/*
 * Computes four short mono clips sample by sample, as floats at kSampleRate. Each public function
 * sizes its buffer from a length in seconds, fills it in one pass over time, and hands it to
 * Finish, which sets the loudness and fades the end. Levels inside the loops are therefore only
 * relative to each other. The two noise clips draw from a generator seeded by the caller and shape
 * the noise with a BandPass, whose state carries over from sample to sample.
 */
#include "tools/sfxgen/Synth.hpp"

#include <algorithm>
#include <cmath>

#include "random/Random.hpp"

namespace sfxgen {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDt = 1.0f / static_cast<float>(kSampleRate);

std::size_t SampleCount(float seconds) {
    // The fraction is cut off: 0.01 s is 220.5 samples and gives 220.
    return static_cast<std::size_t>(seconds * static_cast<float>(kSampleRate));
}

float Time(std::size_t i) {
    return static_cast<float>(i) * kDt;
}

// Linear attack, then exponential decay with the given time constant.
float Envelope(float t, float attack, float decay) {
    // Both branches meet at 1 when t equals attack. One decay time later the level is about 0.37.
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// Chamberlin state-variable filter; band-pass output.
class BandPass {
public:
    float Step(float input, float cutoffHz, float damping) {
        // The cap holds f to about 1.31, as this kind of filter turns unstable when f grows too
        // large.
        const float f = 2.0f * std::sin(kPi * std::min(cutoffHz, 5000.0f) * kDt);
        // The order matters: low_ moves by the previous band_, and the new low_ then goes into
        // high. Each instance must be stepped once per sample, in time order.
        low_ += f * band_;
        const float high = input - low_ - damping * band_;
        band_ += f * high;
        return band_;
    }

private:
    float low_ = 0.0f;
    float band_ = 0.0f;
};

// Scales the clip so its loudest sample sits at `peak`, and fades the last few ms out.
void Finish(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    // A silent clip stays silent instead of dividing by zero.
    const float gain = loudest > 0.0f ? peak / loudest : 0.0f;
    const std::size_t fade = std::min(samples.size(), SampleCount(0.01f));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] *= gain;
        // The last sample has fromEnd 0 and becomes exactly zero, so the clip ends without a
        // click. A clip shorter than the fade is faded over its whole length.
        const std::size_t fromEnd = samples.size() - 1 - i;
        if (fromEnd < fade) {
            samples[i] *= static_cast<float>(fromEnd) / static_cast<float>(fade);
        }
    }
}

}  // namespace

std::vector<float> SwipeWhoosh(std::uint64_t seed) {
    engine::Random random(seed);
    const float length = 0.28f;
    std::vector<float> samples(SampleCount(length));
    BandPass filter;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = Time(i);
        const float phase = t / length;
        // The cutoff climbs and falls back, like air pushed past the ear.
        const float cutoff = 500.0f + 3500.0f * std::sin(kPi * phase);
        const float noise = random.Float(-1.0f, 1.0f);
        // The power pulls the loudest point forward: phase 0.37 to the power 0.7 is about 0.5, so
        // the swell peaks near 0.10 s, before the cutoff does at 0.14 s.
        const float shape = std::sin(kPi * std::pow(phase, 0.7f));
        samples[i] = filter.Step(noise, cutoff, 0.6f) * shape;
    }
    Finish(samples, 0.8f);
    return samples;
}

std::vector<float> PanSizzle(std::uint64_t seed) {
    engine::Random random(seed);
    const float length = 0.7f;
    std::vector<float> samples(SampleCount(length));
    // Inharmonic partials of a struck pan, the higher ones dying faster.
    const float partials[][3] = {{410.0f, 1.0f, 0.30f},
                                 {1090.0f, 0.6f, 0.18f},
                                 {1710.0f, 0.45f, 0.12f},
                                 {2530.0f, 0.3f, 0.08f}};
    BandPass hiss;
    float crackle = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = Time(i);
        float clang = 0.0f;
        // Each row holds a frequency in Hz, a relative level and a decay time in seconds.
        for (const auto& partial : partials) {
            clang += partial[1] * std::sin(2.0f * kPi * partial[0] * t) *
                     Envelope(t, 0.002f, partial[2]);
        }
        // Frying: bright noise with random pops.
        if (random.Value() < 0.004f) {
            // A pop replaces what is left of the last one rather than adding to it, so crackle
            // never exceeds 1. It also takes an extra draw, which shifts all later noise for the
            // same seed.
            crackle = random.Float(0.5f, 1.0f);
        }
        // A pop falls to half in about 138 samples, roughly 6 ms.
        crackle *= 0.995f;
        const float sizzle = hiss.Step(random.Float(-1.0f, 1.0f), 4200.0f, 0.9f) *
                             (0.35f + crackle) * Envelope(t, 0.04f, 0.35f);
        samples[i] = 0.7f * clang + 0.5f * sizzle;
    }
    Finish(samples, 0.85f);
    return samples;
}

std::vector<float> WinArpeggio() {
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};  // C5 E5 G5 C6
    const float step = 0.12f;
    // The last note starts at 0.36 s and gets the remaining 0.5 s, two of its decay times, for a
    // clip of 0.86 s.
    const float length = step * 3.0f + 0.5f;
    std::vector<float> samples(SampleCount(length));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = Time(i);
        float sum = 0.0f;
        for (int n = 0; n < 4; ++n) {
            const float start = step * static_cast<float>(n);
            // Notes start in array order, so once one has not begun, none after it has. Earlier
            // notes ring on under the later ones.
            if (t < start) {
                break;
            }
            const float local = t - start;
            const float decay = n == 3 ? 0.25f : 0.12f;
            const float f = notes[n];
            // A bell-like tone: the fundamental with a little octave and twelfth.
            const float tone = std::sin(2.0f * kPi * f * local) +
                               0.3f * std::sin(4.0f * kPi * f * local) +
                               0.12f * std::sin(6.0f * kPi * f * local);
            sum += tone * Envelope(local, 0.005f, decay);
        }
        samples[i] = sum;
    }
    Finish(samples, 0.8f);
    return samples;
}

std::vector<float> LoseTone() {
    const float length = 0.8f;
    std::vector<float> samples(SampleCount(length));
    float phase = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = Time(i);
        const float glide = t / length;
        const float frequency =
            (440.0f - 260.0f * glide) * (1.0f + 0.02f * std::sin(2.0f * kPi * 7.0f * t));
        // Phase is summed step by step, in cycles, because the pitch keeps changing; multiplying
        // the current frequency by t would bend the pitch wrongly. Dropping the whole cycles keeps
        // it in the 0 to 1 range the triangle needs.
        phase += frequency * kDt;
        phase -= std::floor(phase);
        // A triangle wave: soft, a little sad.
        const float triangle = 4.0f * std::abs(phase - 0.5f) - 1.0f;
        samples[i] = triangle * Envelope(t, 0.01f, 0.45f);
    }
    Finish(samples, 0.8f);
    return samples;
}

}  // namespace sfxgen
