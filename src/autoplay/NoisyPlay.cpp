/*
 * Plays one stage many times with an imperfect hand and tallies the outcomes. The runtime is
 * brought to the stage's start once, then forked for each try, so tries share a starting state but
 * can't affect one another. A child reports only through its exit code, which the parent collects
 * and counts.
 */
#include "autoplay/NoisyPlay.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

namespace autoplay {

namespace {

enum TryCode : int { kWon = 0, kDied = 1, kOther = 2 };

int CodeOf(const StageResult& result) {
    if (result.outcome == Outcome::Won) {
        return kWon;
    }
    return result.outcome == Outcome::Died ? kDied : kOther;
}

// Any code but won or died counts as stuck, so the three counts add up to tries.
void Count(NoisyTally& tally, int code) {
    ++tally.tries;
    tally.won += code == kWon ? 1 : 0;
    tally.died += code == kDied ? 1 : 0;
    tally.stuck += code != kWon && code != kDied ? 1 : 0;
}

}  // namespace

StageResult PlayNoisyTry(engine::HeadlessRuntime& runtime, Mode mode,
                         const SearchSettings& settings, const Skill& skill, std::uint64_t seed) {
    NoisyHand hand(skill, mode, seed, runtime.FrameDelta() * 1000.0F);
    // The hand lets go by the window of good releases, measured as far as the sweep measures it.
    SearchSettings reaching = settings;
    reaching.releaseReachFrames = kSweepReleaseReach;
    Bot bot(runtime, mode, reaching);
    bot.UseHand(&hand);
    return bot.PlayStage();
}

NoisyTally PlayNoisyTries(const engine::RuntimeConfig& config, const StageJob& job,
                          const SearchSettings& settings, const Skill& skill, int tries,
                          std::uint64_t firstSeed, int jobs) {
    NoisyTally tally;
    const std::unique_ptr<engine::HeadlessRuntime> runtime = StartJob(config, job);
    if (!runtime) {
        tally.tries = tries;
        tally.stuck = tries;
        return tally;
    }
    // Text still buffered at the fork would be copied into the children and could be printed
    // twice.
    std::fflush(nullptr);
    std::set<pid_t> running;
    const auto reapOne = [&] {
        int status = 0;
        const pid_t child = wait(&status);
        // wait may return a child that wasn't started here; only known ones are counted.
        if (running.erase(child) > 0) {
            Count(tally, WIFEXITED(status) ? WEXITSTATUS(status) : kOther);
        }
    };
    for (int i = 0; i < tries; ++i) {
        // Fewer than one job is taken as one, or this would wait with nothing running.
        while (static_cast<int>(running.size()) >= std::max(jobs, 1)) {
            reapOne();
        }
        const pid_t child = fork();
        if (child == 0) {
            // _exit skips the destructors and exit handlers copied from the parent.
            _exit(CodeOf(PlayNoisyTry(*runtime, job.mode, settings, skill,
                                      firstSeed + static_cast<std::uint64_t>(i))));
        }
        if (child > 0) {
            running.insert(child);
        } else {
            Count(tally, kOther);
        }
    }
    while (!running.empty()) {
        reapOne();
    }
    return tally;
}

}  // namespace autoplay
