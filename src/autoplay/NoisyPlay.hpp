#pragma once

#include <cstdint>

#include "autoplay/NoisyHand.hpp"
#include "autoplay/StagePlay.hpp"

namespace autoplay {

// What the tries of one stage came to.
struct NoisyTally {
    int tries = 0;
    int won = 0;
    int died = 0;
    int stuck = 0;  // neither: the bot found no way on, or a try's process failed

    double WonShare() const { return tries > 0 ? static_cast<double>(won) / tries : 0.0; }
};

// One try of the stage the runtime stands at the start of: the bot finds the windows as ever,
// and a hand of the skill, seeded with `seed`, makes the moves.
StageResult PlayNoisyTry(engine::HeadlessRuntime& runtime, Mode mode,
                         const SearchSettings& settings, const Skill& skill, std::uint64_t seed);

// `tries` tries of the job, each from the stage's first frame in a process of its own, `jobs` at
// once; try i has the seed firstSeed + i.
NoisyTally PlayNoisyTries(const engine::RuntimeConfig& config, const StageJob& job,
                          const SearchSettings& settings, const Skill& skill, int tries,
                          std::uint64_t firstSeed, int jobs);

}  // namespace autoplay
