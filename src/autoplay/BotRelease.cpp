// The bot's moves made by a player's hand, and the release window of a hold.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "autoplay/Bot.hpp"
#include "autoplay/Trial.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "player/PlayerMovement.hpp"

namespace autoplay {

std::optional<int> Bot::FramesToTurn(int wait, int segment) {
    int ends[2];
    if (mode_ != Mode::Hold || pipe(ends) != 0) {
        return std::nullopt;
    }
    std::fflush(nullptr);
    const pid_t scout = fork();
    if (scout == 0) {
        close(ends[0]);
        Silence(runtime_);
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
        const bool sent = write(ends[1], &frames, sizeof frames) == sizeof frames;
        _exit(sent ? 0 : 1);
    }
    close(ends[1]);
    int frames = -1;
    const bool got = scout > 0 && read(ends[0], &frames, sizeof frames) == sizeof frames;
    close(ends[0]);
    if (scout > 0) {
        waitpid(scout, nullptr, 0);
    }
    return got && frames > 0 ? std::optional<int>(frames) : std::nullopt;
}

int Bot::MoveByHand(const Choice& choice) {
    const int wait = std::max(hand_->PressFrame(choice.window), 0);
    std::optional<int> release;
    if (mode_ == Mode::Hold) {
        const int shift = hand_->ReleaseShift();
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
    std::map<pid_t, std::size_t> running;
    const auto reapOne = [&] {
        int status = 0;
        const pid_t child = ::wait(&status);
        if (const auto found = running.find(child); found != running.end()) {
            codes[found->second] = WIFEXITED(status) ? WEXITSTATUS(status) : kStuck;
            running.erase(found);
        }
    };
    std::fflush(nullptr);
    for (std::size_t i = 0; i < shifts.size(); ++i) {
        while (static_cast<int>(running.size()) >= std::max(settings_.parallelTrials, 1)) {
            reapOne();
        }
        const pid_t trial = fork();
        if (trial == 0) {
            Silence(runtime_);
            _exit(Go(wait, segment, *turn + shifts[i]));
        }
        if (trial > 0) {
            running.emplace(trial, i);
        }
    }
    while (!running.empty()) {
        reapOne();
    }
    // The run of good shifts around letting go as the runner passes the turn point.
    const auto zero = static_cast<std::size_t>(reach);
    if (codes[zero] != kThrough) {
        return std::nullopt;
    }
    std::size_t first = zero;
    std::size_t last = zero;
    while (first > 0 && codes[first - 1] == kThrough) {
        --first;
    }
    while (last + 1 < codes.size() && codes[last + 1] == kThrough) {
        ++last;
    }
    return SegmentWindow::Release{Ms(shifts[first]), Ms(shifts[last])};
}

}  // namespace autoplay
