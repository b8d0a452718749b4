// The bot at play: a stage from segment to segment, each move pressed and held on the keys.
#include "autoplay/Bot.hpp"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "autoplay/RoadAhead.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "player/PlayerMovement.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace autoplay {

Bot::Bot(engine::HeadlessRuntime& runtime, Mode mode, SearchSettings settings)
    : runtime_(runtime), mode_(mode), settings_(settings) {}

// Does nothing without a session; without a stage, the session keeps its stage number.
void PrepareSession(Mode mode, std::optional<int> stage) {
    session::ScenesSharedInfo* session = session::ScenesSharedInfo::instance.Get();
    if (session == nullptr) {
        return;
    }
    session->InputType(mode == Mode::Hold ? session::InputTypes::HOLD : session::InputTypes::SWIPE);
    if (stage) {
        session->stageNumber = *stage;
    }
}

// Looked up afresh on each call, and null while there is no runner, so callers check it and ask
// again after a step.
player::PlayerMovement* Bot::Runner() const {
    return runtime_.engine().FindFirst<player::PlayerMovement>();
}

void Bot::Step() {
    runtime_.Step();
}

int Bot::Go(int wait, int segment, std::optional<int> release) {
    engine::Input& input = *runtime_.engine().System<engine::Input>();
    const engine::Key key = mode_ == Mode::Swipe ? engine::Key::Right : engine::Key::Space;
    const int code = Press(input, key, wait, segment, release);
    // Whatever came of it, the key is up again, so the next press is a new one.
    input.SetKeyHeld(key, false);
    return code;
}

// Waits, presses the key and steps until the move is decided: kThrough once the runner has
// finished or rests further on, kDied when it died, kStuck when the runner is gone or the frames
// run out. It may return with the key still down, which Go then lifts.
int Bot::Press(engine::Input& input, engine::Key key, int wait, int segment,
               std::optional<int> release) {
    const bool letGoByClock = release && mode_ == Mode::Hold;
    // The release counts frames from the press and is at least 1. With a wait of 5, a release of
    // 12 lets go at frame 17, and a release of 0 at frame 6.
    const int letGoAt = wait + std::max(release.value_or(1), 1);
    bool held = false;
    // The trial's frames are counted on top of the wait, so a long wait does not shorten the time
    // to see the outcome.
    for (int frame = 0; frame < wait + settings_.trialFrames; ++frame) {
        const player::PlayerMovement* runner = Runner();
        const auto letGo = [&] {
            return letGoByClock ? frame >= letGoAt
                                : mode_ == Mode::Swipe || runner->curTurn > segment;
        };
        if (frame == wait) {
            input.SetKeyHeld(key, true);
            held = true;
        } else if (held && runner != nullptr && letGo()) {
            // A swipe is one press; a hold lasts until the runner has passed the turn point at
            // the segment's end, and it then coasts to rest on the next segment's first block.
            input.SetKeyHeld(key, false);
            held = false;
        }
        Step();
        runner = Runner();
        if (runner == nullptr) {
            return kStuck;
        }
        if (runner->dead) {
            return kDied;
        }
        // A hold let go by the clock may come to rest before the turn point, so there the release
        // itself is enough.
        const bool onward = runner->curTurn > segment || (letGoByClock && !held);
        // The runner may still be at rest during the wait, and with a release by the clock onward
        // is already true then; without frame > wait the move would count as done before the
        // press.
        if (runner->Finished() || (frame > wait && onward && AtRest(*runner))) {
            return kThrough;
        }
    }
    return kStuck;
}

int AllCores() {
    // hardware_concurrency may report 0 when the number is unknown, so the result is at least 1.
    return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1U));
}

int Bot::Ms(int frames) const {
    // The cast cuts off the fraction: 10 frames of 1/60 s are 166 ms.
    return static_cast<int>(static_cast<float>(frames) * (runtime_.FrameDelta() * 1000.0F));
}

// Steps until the runner rests, picks a move for the segment ahead, plays it and starts again. The
// stage ends with a win, a death, no move found, a stuck move, or when its frames run out or the
// engine fails; the last two count as Stuck. Only a win fills in frames.
StageResult Bot::PlayStage(std::optional<int> blunderAt) {
    StageResult result;
    const std::int64_t start = runtime_.engine().time().FrameCount();
    const auto elapsed = [&] { return runtime_.engine().time().FrameCount() - start; };
    while (elapsed() < settings_.stageFrames && !runtime_.engine().Failed()) {
        player::PlayerMovement* runner = Runner();
        if (runner != nullptr && runner->Finished()) {
            result.outcome = Outcome::Won;
            result.frames = elapsed();
            return result;
        }
        if (runner != nullptr && runner->dead) {
            ++result.deaths;
            result.outcome = Outcome::Died;
            return result;
        }
        if (runner == nullptr || !AtRest(*runner)) {
            Step();
            continue;
        }
        std::vector<std::string> obstacles = ObstaclesAhead(runtime_.engine(), *runner);
        // Stands unless Search puts a more exact reason in its place.
        Outcome failure = Outcome::Stuck;
        std::optional<Choice> choice =
            obstacles.empty() ? OpenRoad(runner->curTurn) : Search(runner->curTurn, failure);
        if (!choice) {
            result.outcome = failure;
            result.blockedBy = std::move(obstacles);
            return result;
        }
        choice->window.obstacles = std::move(obstacles);
        // Release windows and rests are gathered only when the bot plays its own choices, not by
        // hand or with a planned blunder.
        const bool sweeping = hand_ == nullptr && !blunderAt;
        std::optional<int> release;
        if (mode_ == Mode::Hold && sweeping) {
            ReleaseTries tried;
            choice->window.releaseMs = ReleaseWindow(choice->window.segment, choice->wait, &tried);
            release = PlannedRelease(*choice, tried);
        }
        if (sweeping && settings_.passMapFrames > 0 &&
            (choice->window.passMap || mode_ == Mode::Hold)) {
            // Must come before the push_back below: the size at this point is the index the window
            // is about to get.
            rests_.push_back({result.windows.size(), elapsed(), runner->curTurn,
                              runner->transform().Position(), runner->transform().Rotation()});
        }
        result.windows.push_back(choice->window);
        // The blunder waits for the first segment from blunderAt on that has a deadly wait. With
        // blunderAt 3 and none on segment 3, it can fall on segment 4.
        const bool blunder =
            blunderAt && choice->window.segment >= *blunderAt && choice->deadlyWait;
        const int code = blunder ? Go(*choice->deadlyWait, choice->window.segment)
                         : hand_ ? MoveByHand(*choice)
                                 : Go(choice->wait, choice->window.segment, release);
        // kDied needs no branch here, since the check of runner->dead at the top of the loop
        // records the death.
        if (code == kStuck) {
            result.outcome = Outcome::Stuck;
            return result;
        }
    }
    result.outcome = Outcome::Stuck;
    return result;
}

void Bot::Idle(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        Step();
    }
}

}  // namespace autoplay
