#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "autoplay/StageResult.hpp"

namespace engine {
class HeadlessRuntime;
}

namespace player {
class PlayerMovement;
}

namespace autoplay {

struct SearchSettings {
    // How long after coming to rest the bot considers going on, and the step between the
    // timings it tries (frames). 2.5 s covers a whole cycle of every obstacle motion.
    int maxWaitFrames = 150;
    int longestWaitFrames = 900;
    int waitStep = 3;
    // Timings tried at once, each in a child process of its own.
    int parallelTrials = 1;
    // A try that neither gets through its segment nor dies in this many frames is stuck.
    int trialFrames = 900;
    // The whole stage, from its first frame.
    std::int64_t stageFrames = 60 * 60 * 10;
};

// Plays the game headless through the keys a player has: Right to swipe in swipe mode, Space
// held in hold mode. It decides only from what a player could see (where the runner is, whether
// it rests, runs, died or landed) and from trying the future: at each segment's start a forked
// scout waits on frame by frame and forks a trial at every timing, which goes on at once and
// reports whether the runner got through alive; the bot then goes at a timing well inside the
// widest run of good ones. The engine is deterministic, so what a trial saw is what the game
// then does.
// Before the first frame: the stage to start on and the input mode, as a player who chose them
// would have it. A replay of the bot's run needs the same.
void PrepareSession(Mode mode, std::optional<int> stage);

class Bot {
public:
    Bot(engine::HeadlessRuntime& runtime, Mode mode, SearchSettings settings);

    // Plays the current stage until the runner lands in the pan or nothing gets it on.
    StageResult PlayStage();
    // Taps the win screen's full-screen control once it shows, so the next stage loads.
    bool TapToContinue();
    // Steps on without input (so a watcher sees the win screen).
    void Idle(int frames);

private:
    enum TrialCode : int { kThrough = 0, kDied = 1, kStuck = 2 };

    player::PlayerMovement* Runner() const;
    void Step();
    // Waits `wait` frames, then sends the runner on through `segment`: what a trial tries and
    // what the bot then does.
    int Go(int wait, int segment);
    struct Choice {
        SegmentWindow window;
        int wait = 0;  // frames
    };
    std::optional<Choice> Search(int segment, Outcome& failure);
    // In the scout process: the outcome of going on at every timing tried.
    std::vector<int> Scout(int segment);

    engine::HeadlessRuntime& runtime_;
    Mode mode_;
    SearchSettings settings_;
};

}  // namespace autoplay
