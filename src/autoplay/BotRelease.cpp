// The bot's moves made by a player's hand, and the release window of a hold.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "autoplay/Bot.hpp"
#include "autoplay/Trial.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "player/PlayerMovement.hpp"

namespace autoplay {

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
            frames = frame >= wait && runner->curTurn > segment ? frame - wait + 1 : -1;
        }
        return std::string(reinterpret_cast<const char*>(&frames), sizeof frames);
    });
    int frames = -1;
    if (bytes.size() != sizeof frames) {
        return std::nullopt;
    }
    std::memcpy(&frames, bytes.data(), sizeof frames);
    return frames > 0 ? std::optional<int>(frames) : std::nullopt;
}

int Bot::MoveByHand(const Choice& choice) {
    const int wait = std::max(hand_->PressFrame(choice.window), 0);
    std::optional<int> release;
    if (mode_ == Mode::Hold) {
        const int shift = hand_->ReleaseShift(ReleaseWindow(choice.window.segment, wait));
        if (const std::optional<int> turn = FramesToTurn(wait, choice.window.segment)) {
            release = *turn + shift;
        }
    }
    return Go(wait, choice.window.segment, release);
}

std::optional<SegmentWindow::Release> Bot::ReleaseWindow(int segment, int wait) {
    const std::optional<int> turn = FramesToTurn(wait, segment);
    const int step = std::max(settings_.waitStep, 1);
    if (!turn || settings_.releaseReachFrames <= 0) {
        return std::nullopt;
    }
    const int reach = settings_.releaseReachFrames / step;
    std::vector<int> shifts;
    for (int i = -reach; i <= reach; ++i) {
        shifts.push_back(i * step);
    }
    // Every shift from the same moment, each in a child of its own.
    std::vector<int> codes(shifts.size(), kStuck);
    TrialPool trials(codes, settings_.parallelTrials, kStuck);
    std::fflush(nullptr);
    for (std::size_t i = 0; i < shifts.size(); ++i) {
        trials.Start(i, [&]() -> int {
            Silence(runtime_);
            const int code = Go(wait, segment, *turn + shifts[i]);
            if (code != kThrough) {
                return code;
            }
            const bool round = Runner()->curTurn > segment;
            return !CanGoOn() ? kDied : round ? kThrough : kShort;
        });
    }
    trials.Finish();
    // The run of good shifts around letting go as the runner passes the turn point, and the part
    // of it down from there that takes the runner round the turn.
    const auto good = [&](std::size_t i) { return codes[i] == kThrough || codes[i] == kShort; };
    const auto zero = static_cast<std::size_t>(reach);
    if (!good(zero)) {
        return std::nullopt;
    }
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

}  // namespace autoplay
