#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "autoplay/StageResult.hpp"
#include "platform/core/MathUtil.hpp"

namespace engine {
class HeadlessRuntime;
class Input;
enum class Key;
}  // namespace engine

namespace player {
class PlayerMovement;
}

namespace autoplay {

struct SearchSettings {
    // How long after coming to rest the bot considers going on, and the step between the
    // timings it tries (frames). 2.5 s covers a whole cycle of every obstacle motion. A first
    // pass tries every other timing; the edges of the window it finds are then tried at the
    // full step.
    int maxWaitFrames = 150;
    int longestWaitFrames = 900;
    int waitStep = 3;
    // Timings tried at once, each in a child process of its own.
    int parallelTrials = 1;
    // A try that neither gets through its segment nor dies in this many frames is stuck.
    int trialFrames = 900;
    // The whole stage, from its first frame.
    std::int64_t stageFrames = 60 * 60 * 10;
    // Hold mode: also try letting go sooner and later than the bot does, up to this many frames
    // either way (none: not tried).
    int releaseReachFrames = 0;
    // Also map which timings get through up to this many frames after coming to rest, at the
    // first pass's step (none: not mapped). Only the first pass's span decides the bot's move.
    int passMapFrames = 0;
    // Hold mode: let go this many trial steps later (sooner, below zero) than where a player
    // aims, within the good releases. The sweep's other timelines of a stage.
    int releaseBias = 0;
    // Hold mode, the sweep: also play the stage once for each of kOtherTimelineBiases.
    bool otherTimelines = false;
};

// How soon the bot goes on an open road in swipe mode, and the narrowest window it takes without
// waiting for a wider one: 150 ms, the quickest human reaction.
inline constexpr int kMarginFrames = 9;

// How far the sweep tries a hold's release either way: half a second, past three spreads of the
// shakiest hand the difficulty model knows.
inline constexpr int kSweepReleaseReach = 30;
// The sweep's release map in hold mode: a press every half second up to 4 s either side of the
// bot's, where most presses of the shakiest hand the difficulty model knows come.
inline constexpr int kReleaseMapFrames = 240;
inline constexpr int kReleaseMapStep = 30;
// How far the sweep maps a segment's timings: 6 s, the first pass's 2.5 s as searched by a player
// who comes to rest up to 3.5 s later than the bot.
inline constexpr int kSweepPassMapFrames = 360;
// And from how much sooner than the bot a player may come to rest: 10 s. A shaky hand that takes
// an earlier window than the bot's at a few segments comes to rest that much sooner.
inline constexpr int kSoonerMapFrames = 600;
// Where a hold comes to rest hangs on when it lets go, and what the runner meets at every later
// segment hangs on that: one timeline through a stage is one sample of what players meet. The
// sweep also plays each hold stage letting go one and two steps (50 and 100 ms) sooner and later
// than a player aims, about the spread of a casual hand.
inline constexpr std::array<int, 4> kOtherTimelineBiases{-2, -1, 1, 2};

// Plays the game headless through the keys a player has: Right to swipe in swipe mode, Space
// held in hold mode. It decides only from what a player could see (where the runner is, whether
// it rests, runs, died or landed, which obstacles stand on the segment ahead) and from trying the
// future: at the start of a segment with obstacles a forked scout waits on frame by frame and
// forks a trial at every timing, which goes on at once and reports whether the runner got
// through alive; the bot then goes at the middle of the widest run of good ones. A segment with
// no obstacle on it is taken as soon as a player would. The engine is deterministic, so what a
// trial saw is what the game then does.
// The machine's cores, for trials or stages side by side; at least one.
int AllCores();

// Before the first frame: the stage to start on and the input mode, as a player who chose them
// would have it. A replay of the bot's run needs the same.
void PrepareSession(Mode mode, std::optional<int> stage);

// A player's hand on the keys: from the window the bot found at a segment, the frame after the
// runner came to rest that the hand really goes at; in hold mode also, from the good releases
// after that press (none when no release brings the runner to rest where it can go on), how
// many frames after the runner passed the turn point it lets go (before, when negative).
// Without one the bot goes exactly when it chose.
class Hand {
public:
    virtual ~Hand() = default;
    virtual int PressFrame(const SegmentWindow& window) = 0;
    virtual int ReleaseShift(const std::optional<SegmentWindow::Release>& window) = 0;
};

class Bot {
public:
    Bot(engine::HeadlessRuntime& runtime, Mode mode, SearchSettings settings);

    // The hand that makes the bot's moves from now on, or none.
    void UseHand(Hand* hand) { hand_ = hand; }

    // Plays the current stage until the runner lands in the pan or nothing gets it on. With
    // `blunderAt`, it goes on purpose at a timing a trial died with, at the first segment from
    // that one on where a trial did: the mistake a player makes.
    StageResult PlayStage(std::optional<int> blunderAt = std::nullopt);

    // Where the runner came to rest at each segment the sweep maps: those with obstacles, and in
    // hold mode every one, for its releases.
    struct Rest {
        std::size_t window = 0;  // of the stage played
        std::int64_t frame = 0;  // from the stage's first
        int turn = 0;
        engine::Vector3 position{};
        engine::Quaternion rotation{};
    };
    const std::vector<Rest>& Rests() const { return rests_; }
    // The sweep, in a fresh game of the stage the bot played, at its first frame: maps each of
    // those segments as met by a runner that came to rest there sooner than the bot, up to
    // kSoonerMapFrames, on to a little past the bot's own rest. Each timing is tried by placing
    // the runner where the bot's came to rest and going on at once: the obstacles run on the
    // clock, whatever the runner does. A segment stays without the map when the runner at the
    // stage's start was hit while the fresh game went on. In hold mode it also draws each
    // segment's release map.
    void MapInFreshGame(const std::vector<Rest>& rests, std::vector<SegmentWindow>& windows);
    // Steps on without input (so a watcher sees the win screen).
    void Idle(int frames);

private:
    // kShort: through, but a hold let go so soon that the runner came to rest short of the turn.
    enum TrialCode : int { kThrough = 0, kDied = 1, kStuck = 2, kShort = 3 };

    player::PlayerMovement* Runner() const;
    void Step();
    // Waits `wait` frames, then sends the runner on through `segment`: what a trial tries and
    // what the bot then does.
    // With `release`, a hold lets go that many frames after the press instead of when the runner
    // passes the turn point, and coming to rest short of it counts as through.
    int Go(int wait, int segment, std::optional<int> release = std::nullopt);
    int Press(engine::Input& input, engine::Key key, int wait, int segment,
              std::optional<int> release);
    // Frames from a hold's press at `wait` until the runner passes the turn point, as a trial
    // sees it; what a hand that lets go early anticipates.
    std::optional<int> FramesToTurn(int wait, int segment);
    struct Choice {
        SegmentWindow window;
        int wait = 0;  // frames
        std::optional<int> deadlyWait;
    };
    // The hand's move at a segment, played: what Go returns.
    int MoveByHand(const Choice& choice);
    // What a release window was found from: the frames from the press until the runner passes
    // the turn point, and the code of every shift of the release tried, a step apart from the
    // soonest. No codes when none were tried.
    struct ReleaseTries {
        int turn = 0;
        std::vector<int> codes;
    };
    // The sweep in hold mode: the release a trial got through with nearest where a player aims
    // in the window, so the bot comes to rest at the next segment where a player does; noted in
    // the window. Without a window, the one of `tried` nearest where a player then aims; none
    // when no release got through: the bot lets go as the runner passes the turn point. Both
    // moved by `releaseBias` steps.
    std::optional<int> PlannedRelease(Choice& choice, const ReleaseTries& tried);
    // Hold mode: the shifts of the release, around the moment the runner passes the turn point,
    // that still bring it to rest alive, where it can go on, after a press at `wait`; with
    // `tried`, what they were found from.
    std::optional<SegmentWindow::Release> ReleaseWindow(int segment, int wait,
                                                        ReleaseTries* tried = nullptr);
    // A try of letting go `release` frames after a press at `wait`: through when the runner
    // comes to rest round the turn where it can go on, kShort when short of it.
    int ReleaseTrial(int segment, int wait, int release);
    // The sweep, in the fresh game `sooner` frames before the bot's rest at `rest`: how late a
    // press every half second around the bot's, where the maps say it gets through, can let go.
    void MapReleases(const Rest& rest, int sooner, SegmentWindow& window);
    // How late after the turn point presses `waits` frames from now (ascending) by a runner
    // placed at `rest` can let go: for each, how many release steps from the turn point on get
    // through, none (0) when letting go at the turn point already fails. Fewer answers than
    // waits when the runner at the stage's start was hit by then.
    std::vector<int> LatestReleases(const Rest& rest, const std::vector<int>& waits);
    // Each later release after a press now tried until one fails: how many got through.
    int LatestRelease(int segment);
    static constexpr int kNoAnswer = 255;
    // Whether the runner, at rest, can go on: it landed, nothing stands on the road ahead, or
    // three consecutive timings of the next move, tried a coarse step apart, get it through. A
    // release that leaves it in an obstacle's way, or with less time to go than a quick reaction,
    // strands a player even though the runner came to rest alive.
    bool CanGoOn();
    std::optional<Choice> Search(int segment, Outcome& failure);
    Choice OpenRoad(int segment) const;
    int Ms(int frames) const;
    // The waits from `firstPass` on are tried only until `enoughRun` consecutive ones got
    // through.
    struct Stop {
        std::size_t firstPass = 0;
        std::size_t enoughRun = 1;
    };
    // The outcome of going on at each of `waits` (frames from now, ascending), tried by a forked
    // scout; with `placed`, each trial first puts the runner there. Fewer codes than waits when
    // the scout stopped early.
    std::vector<int> TryTimings(int segment, const std::vector<int>& waits, Stop stop,
                                const Rest* placed = nullptr);
    std::vector<int> Scout(int segment, const std::vector<int>& waits, Stop stop,
                           const Rest* placed);
    void Place(const Rest& rest);
    // The widest run of timings that got through, its edges tried at the full step.
    struct Window {
        int from = 0;
        int to = 0;
        std::vector<int> good;  // the timings of it a trial got through with, ascending
        std::optional<int> deadly;
    };
    Window Widen(int segment, const std::vector<int>& waits, const std::vector<int>& codes);

    engine::HeadlessRuntime& runtime_;
    Mode mode_;
    SearchSettings settings_;
    Hand* hand_ = nullptr;
    std::vector<Rest> rests_;
};

}  // namespace autoplay
