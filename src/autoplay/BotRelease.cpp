// The bot's moves made by a player's hand, the release window of a hold, where the sweep bot
// lets go, and the sweep's release map.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "autoplay/Bot.hpp"
#include "autoplay/PlayerModel.hpp"
#include "autoplay/Trial.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "player/PlayerMovement.hpp"

namespace autoplay {

// Plays the press in a forked future and hands the count back as the raw bytes of one int. There
// is none in swipe mode, when the runner dies or is gone first, or when it has not passed the turn
// within trialFrames of the press.
std::optional<int> Bot::FramesToTurn(int wait, int segment) {
    if (mode_ != Mode::Hold) {
        return std::nullopt;
    }
    const std::string bytes = AskFuture(runtime_, [&] {
        engine::Input& input = *runtime_.engine().System<engine::Input>();
        int frames = -1;
        for (int frame = 0; frame < wait + settings_.trialFrames && frames < 0; ++frame) {
            if (frame == wait) {
                input.SetKeyHeld(engine::Key::Space, true);
            }
            Step();
            const player::PlayerMovement* runner = Runner();
            if (runner == nullptr || runner->dead) {
                break;
            }
            // The press frame itself counts as 1: a press at frame 10 with the turn passed during
            // frame 24 gives 24 - 10 + 1 = 15.
            frames = frame >= wait && runner->curTurn > segment ? frame - wait + 1 : -1;
        }
        return std::string(reinterpret_cast<const char*>(&frames), sizeof frames);
    });
    int frames = -1;
    // An answer of any other length holds no whole count, and the copy below could read past its
    // end.
    if (bytes.size() != sizeof frames) {
        return std::nullopt;
    }
    std::memcpy(&frames, bytes.data(), sizeof frames);
    return frames > 0 ? std::optional<int>(frames) : std::nullopt;
}

// The press is settled first, because the release window and the turn count both hold only for a
// press at that wait. Both are found in forked futures, so Go still starts from the frame the
// choice was made at.
int Bot::MoveByHand(const Choice& choice) {
    const int wait = std::max(hand_->PressFrame(choice.window), 0);
    std::optional<int> release;
    if (mode_ == Mode::Hold) {
        const int shift = hand_->ReleaseShift(ReleaseWindow(choice.window.segment, wait));
        // A turn at 40 frames with a shift of -6 lets go 34 frames after the press. Without a turn
        // count the release stays empty and Go lets go at the turn point.
        if (const std::optional<int> turn = FramesToTurn(wait, choice.window.segment)) {
            release = *turn + shift;
        }
    }
    return Go(wait, choice.window.segment, release);
}

std::optional<int> Bot::PlannedRelease(Choice& choice, const ReleaseTries& tried) {
    if (tried.codes.empty()) {
        return std::nullopt;
    }
    // The releases tried are whole steps from the turn point; the window's are their ms.
    const int step = std::max(settings_.waitStep, 1);
    // Rounds to the nearest whole step: at 60 frames a second and a step of 3, one step is 50 ms,
    // so 120 ms becomes 2.
    const auto steps = [&](double ms) {
        return static_cast<int>(std::lround(ms / (runtime_.FrameDelta() * 1000.0F) / step));
    };
    if (!choice.window.releaseMs) {
        // The codes run from -reach to reach, so half their number is the index of shift 0: of 21
        // codes, index 10 is the turn point and index 7 is shift -3.
        const int reach = static_cast<int>(tried.codes.size() / 2);
        const int aim = steps(kReleaseAimMs) + settings_.releaseBias;
        std::optional<int> nearest;
        for (int i = 0; i < static_cast<int>(tried.codes.size()); ++i) {
            const int shift = i - reach;
            // A release that stops short does not count here. Of two equally near shifts the
            // sooner wins, as only a strictly nearer one replaces it.
            if (tried.codes[static_cast<std::size_t>(i)] == kThrough &&
                (!nearest || std::abs(shift - aim) < std::abs(*nearest - aim))) {
                nearest = shift;
            }
        }
        return nearest ? std::optional<int>(tried.turn + *nearest * step) : std::nullopt;
    }
    SegmentWindow::Release& window = *choice.window.releaseMs;
    // The bias is added before the clamp, so it cannot push the release out of the window: with an
    // upper end of 6 steps, an aim of 5 and a bias of 2 give 6, not 7.
    const int aim =
        std::clamp(steps(ReleaseAimMs(AskOf(choice.window, mode_))) + settings_.releaseBias,
                   steps(window.roundFromMs.value_or(window.fromMs)), steps(window.toMs));
    window.chosenMs = Ms(aim * step);
    return tried.turn + aim * step;
}

// Moves the runner in the calling process, so it belongs in a trial's child. A runner left alive
// but unable to go on is reported as kDied, which ends the release window there just as a death
// does.
int Bot::ReleaseTrial(int segment, int wait, int release) {
    Silence(runtime_);
    const int code = Go(wait, segment, release);
    if (code != kThrough) {
        return code;
    }
    const bool round = Runner()->curTurn > segment;
    return !CanGoOn() ? kDied : round ? kThrough : kShort;
}

std::optional<SegmentWindow::Release> Bot::ReleaseWindow(int segment, int wait,
                                                         ReleaseTries* tried) {
    const std::optional<int> turn = FramesToTurn(wait, segment);
    const int step = std::max(settings_.waitStep, 1);
    if (!turn || settings_.releaseReachFrames <= 0) {
        return std::nullopt;
    }
    // Whole steps only: 30 frames at a step of 3 give 10 either way, 21 shifts in all, while a
    // reach of 20 would try no further than 18.
    const int reach = settings_.releaseReachFrames / step;
    std::vector<int> shifts;
    for (int i = -reach; i <= reach; ++i) {
        shifts.push_back(i * step);
    }
    // Every shift from the same moment, each in a child of its own.
    std::vector<int> codes(shifts.size(), kStuck);
    TrialPool trials(codes, settings_.parallelTrials, kStuck);
    // A forked child inherits buffered output; left unflushed, it could be written once by each
    // process.
    std::fflush(nullptr);
    for (std::size_t i = 0; i < shifts.size(); ++i) {
        trials.Start(i, [&] { return ReleaseTrial(segment, wait, *turn + shifts[i]); });
    }
    trials.Finish();
    // Filled in before the turn point is checked, so PlannedRelease still has the codes to choose
    // from when no window comes back.
    if (tried != nullptr) {
        *tried = {*turn, codes};
    }
    // The run of good shifts around letting go as the runner passes the turn point, and the part
    // of it down from there that takes the runner round the turn.
    const auto good = [&](std::size_t i) { return codes[i] == kThrough || codes[i] == kShort; };
    const auto zero = static_cast<std::size_t>(reach);
    if (!good(zero)) {
        return std::nullopt;
    }
    // The edges walk outward from shift 0 and stop at the first failure, so good shifts beyond a
    // gap are left out. With a step of 3, codes for -9 to 9 of died, short, through, through,
    // through, through, died give first -6, round -3 and last 6.
    std::size_t first = zero;
    std::size_t last = zero;
    std::size_t round = zero;
    while (round > 0 && codes[round - 1] == kThrough) {
        --round;
    }
    while (first > 0 && good(first - 1)) {
        --first;
    }
    while (last + 1 < codes.size() && good(last + 1)) {
        ++last;
    }
    return SegmentWindow::Release{Ms(shifts[first]), Ms(shifts[last]),
                                  Ms(shifts[std::max(round, first)])};
}

void Bot::MapReleases(const Rest& rest, int sooner, SegmentWindow& window) {
    const int coarse = 2 * std::max(settings_.waitStep, 1);
    // Whether a press `at` frames from the bot's rest gets through, as the maps say; anywhere on
    // an open road.
    const auto through = [&](int at) {
        if (!window.passMap) {
            return true;
        }
        const std::string& map = at < 0 ? window.passMap->sooner : window.passMap->through;
        // The sooner map begins `sooner` frames before the bot's rest: with 600 and a coarse step
        // of 6, a press at -30 reads index 95, and one at 30 reads index 5 of the other map. Past
        // a map's end, or with an empty one, the press is skipped.
        const auto index = static_cast<std::size_t>((at < 0 ? at + sooner : at) / coarse);
        return index < map.size() && map[index] == '1';
    };
    std::vector<int> waits;
    for (int at = -kReleaseMapFrames; at <= kReleaseMapFrames; at += kReleaseMapStep) {
        if (at >= -sooner && through(at)) {
            // Counted from now rather than from the bot's rest: -240 with `sooner` at 600 is a
            // wait of 360.
            waits.push_back(sooner + at);
        }
    }
    const std::vector<int> latest = LatestReleases(rest, waits);
    const int step = std::max(settings_.waitStep, 1);
    for (std::size_t i = 0; i < latest.size(); ++i) {
        window.releaseMap.push_back(
            {Ms(waits[i] - sooner),
             latest[i] > 0 ? std::optional<int>(Ms((latest[i] - 1) * step)) : std::nullopt});
    }
}

std::vector<int> Bot::LatestReleases(const Rest& rest, const std::vector<int>& waits) {
    // As the pass maps are drawn: a scout goes on from now and starts one try per press as it
    // passes, each placing the runner and letting go ever later until a release fails.
    const std::string bytes = AskFuture(runtime_, [&] {
        std::vector<int> codes;
        TrialPool presses(codes, settings_.parallelTrials, kNoAnswer);
        int waited = 0;
        for (std::size_t i = 0; i < waits.size(); ++i) {
            // `waited` carries over between presses, so waits of 360 and 390 cost 390 steps
            // together.
            for (; waited < waits[i]; ++waited) {
                Step();
            }
            const player::PlayerMovement* runner = Runner();
            if (runner == nullptr || runner->dead) {
                break;
            }
            // The entry must exist before its try starts, as the pool was handed an empty vector.
            codes.push_back(kNoAnswer);
            presses.Start(i, [&] {
                Place(rest);
                return LatestRelease(rest.turn);
            });
        }
        presses.Finish();
        // Each count travels as one byte and must stay below kNoAnswer; a reach of 30 at a step of
        // 3 gives at most 11.
        return std::string(codes.begin(), codes.end());
    });
    std::vector<int> latest;
    for (const char code : bytes) {
        // Without the cast, 255 would read as -1 where char is signed. Stopping at the first gap
        // keeps each answer at the index of its wait.
        if (static_cast<unsigned char>(code) == kNoAnswer) {
            break;
        }
        latest.push_back(static_cast<unsigned char>(code));
    }
    return latest;
}

int Bot::LatestRelease(int segment) {
    const std::optional<int> turn = FramesToTurn(0, segment);
    const int step = std::max(settings_.waitStep, 1);
    int good = 0;
    // Without a turn count the loop never runs and the result is 0, the same as a failed release
    // at the turn point.
    for (int shift = 0; turn && shift <= settings_.releaseReachFrames; shift += step) {
        std::vector<int> code(1, kStuck);
        TrialPool trial(code, 1, kStuck);
        // Each try has its own child, so this process stays at the moment of the press for the
        // next shift.
        trial.Start(0, [&] { return ReleaseTrial(segment, 0, *turn + shift); });
        trial.Finish();
        if (code[0] != kThrough) {
            break;
        }
        ++good;
    }
    return good;
}

}  // namespace autoplay
