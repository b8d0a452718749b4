#include "autoplay/Bot.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "player/PlayerMovement.hpp"
#include "session/ScenesSharedInfo.hpp"
#include "ui/WinScreen.hpp"

namespace autoplay {

namespace {

// How far into a wide window the bot goes: 150 ms, the quickest human reaction.
constexpr int kMarginFrames = 9;

bool AtRest(const player::PlayerMovement& runner) {
    return !runner.dead && !runner.Finished() && runner.speed == 0.0F &&
           !runner.turnPositions.empty();
}

// A trial's child writes nothing anywhere: its log lines, events and input belong to a future
// that did not happen.
void Silence(engine::HeadlessRuntime& runtime) {
    runtime.log().SetEchoToStderr(false);
    runtime.log().CloseFile();
    runtime.analytics().CloseFile();
    runtime.core().tape().StopRecording();
}

struct Run {
    int first = 0;
    int count = 0;
};

// The widest run of consecutive timings that got through; the earliest of equal ones.
Run WidestRun(const std::vector<int>& codes, int through) {
    Run best;
    Run current;
    for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
        if (codes[static_cast<std::size_t>(i)] == through) {
            current.first = current.count == 0 ? i : current.first;
            ++current.count;
            if (current.count > best.count) {
                best = current;
            }
        } else {
            current.count = 0;
        }
    }
    return best;
}

// The obstacles on the road between the runner and the turn point it heads for, nearest first:
// what a player sees of the segment ahead.
std::vector<std::string> ObstaclesAhead(engine::Engine& engine,
                                        const player::PlayerMovement& runner) {
    const engine::Vector3 from = runner.transform().Position();
    const engine::Vector3 to = runner.turnPositions[static_cast<std::size_t>(runner.curTurn)];
    const glm::vec2 start(from.x, from.z);
    const glm::vec2 along = glm::vec2(to.x, to.z) - start;
    const float length = glm::length(along);
    std::vector<std::pair<float, std::string>> found;
    for (const engine::GameObject* object : engine.AllObjects()) {
        const std::string& name = object->TemplateName();
        if (name.empty() || name.ends_with("ground.json") || name.ends_with("pan.json") ||
            length <= 0.0F) {
            continue;
        }
        const engine::Vector3 at = object->transform().Position();
        const glm::vec2 offset = glm::vec2(at.x, at.z) - start;
        const float distance = glm::dot(offset, along) / length;
        const float aside = glm::length(offset - along * (distance / length));
        if (distance > 0.0F && distance < length && aside < 0.5F) {
            const std::size_t slash = name.find_last_of('/');
            const std::string kind = name.substr(slash + 1, name.size() - slash - 1 - 5);
            found.emplace_back(distance, kind);
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> kinds;
    for (auto& [distance, kind] : found) {
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

}  // namespace

Bot::Bot(engine::HeadlessRuntime& runtime, Mode mode, SearchSettings settings)
    : runtime_(runtime), mode_(mode), settings_(settings) {}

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

player::PlayerMovement* Bot::Runner() const {
    return runtime_.engine().FindFirst<player::PlayerMovement>();
}

void Bot::Step() {
    runtime_.Step();
}

int Bot::Go(int wait, int segment) {
    engine::Input& input = *runtime_.engine().System<engine::Input>();
    const engine::Key key = mode_ == Mode::Swipe ? engine::Key::Right : engine::Key::Space;
    bool held = false;
    for (int frame = 0; frame < wait + settings_.trialFrames; ++frame) {
        const player::PlayerMovement* runner = Runner();
        if (frame == wait) {
            input.SetKeyHeld(key, true);
            held = true;
        } else if (held && runner != nullptr &&
                   (mode_ == Mode::Swipe || runner->curTurn > segment)) {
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
        if (runner->Finished() || (frame > wait && runner->curTurn > segment && AtRest(*runner))) {
            input.SetKeyHeld(key, false);
            return kThrough;
        }
    }
    input.SetKeyHeld(key, false);
    return kStuck;
}

std::vector<int> Bot::Scout(int segment) {
    const int step = std::max(settings_.waitStep, 1);
    const auto count = static_cast<std::size_t>(settings_.maxWaitFrames / step + 1);
    // Obstacles side by side drift in and out of step; when none of the first timings gets
    // through, the scout waits on for a later alignment.
    const auto longest = static_cast<std::size_t>(settings_.longestWaitFrames / step + 1);
    std::vector<int> codes;
    std::map<pid_t, std::size_t> running;
    const auto reapOne = [&] {
        int status = 0;
        const pid_t child = wait(&status);
        if (const auto found = running.find(child); found != running.end()) {
            codes[found->second] = WIFEXITED(status) ? WEXITSTATUS(status) : kStuck;
            running.erase(found);
        }
    };
    const auto anyThrough = [&] {
        return std::find(codes.begin(), codes.end(), kThrough) != codes.end();
    };
    for (std::size_t i = 0; i < count || (i < longest && !anyThrough()); ++i) {
        codes.push_back(kDied);
        if (i > 0) {
            for (int frame = 0; frame < step; ++frame) {
                Step();
            }
        }
        const player::PlayerMovement* runner = Runner();
        if (runner == nullptr || runner->dead) {
            break;  // hit while waiting: every later timing dies as well
        }
        while (static_cast<int>(running.size()) >= std::max(settings_.parallelTrials, 1)) {
            reapOne();
        }
        const pid_t trial = fork();
        if (trial == 0) {
            _exit(Go(0, segment));
        }
        if (trial > 0) {
            running.emplace(trial, i);
        } else {
            codes[i] = kStuck;
        }
    }
    while (!running.empty()) {
        reapOne();
    }
    return codes;
}

std::optional<Bot::Choice> Bot::Search(int segment, Outcome& failure) {
    const int step = std::max(settings_.waitStep, 1);
    // A scout process waits on from here and starts one trial per timing as it passes, so the
    // waiting is simulated once, not once per timing.
    int ends[2];
    if (pipe(ends) != 0) {
        return std::nullopt;
    }
    std::fflush(nullptr);
    const pid_t scout = fork();
    if (scout == 0) {
        close(ends[0]);
        Silence(runtime_);
        const std::vector<int> found = Scout(segment);
        const std::string bytes(found.begin(), found.end());
        const bool sent =
            write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        _exit(sent ? 0 : 1);
    }
    close(ends[1]);
    std::string bytes;
    char buffer[512];
    for (ssize_t n = read(ends[0], buffer, sizeof buffer); n > 0;
         n = read(ends[0], buffer, sizeof buffer)) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(ends[0]);
    if (scout > 0) {
        waitpid(scout, nullptr, 0);
    }
    // The scout tried a timing every `step` frames from now: the i-th code is for i * step.
    std::vector<int> codes(bytes.begin(), bytes.end());
    if (codes.empty()) {
        failure = Outcome::Stuck;
        return std::nullopt;
    }
    const Run run = WidestRun(codes, kThrough);
    if (run.count == 0) {
        failure = std::all_of(codes.begin(), codes.end(), [](int code) { return code == kDied; })
                      ? Outcome::NoWayThrough
                      : Outcome::Stuck;
        return std::nullopt;
    }
    const float frameMs = runtime_.FrameDelta() * 1000.0F;
    const auto ms = [&](int frames) {
        return static_cast<int>(static_cast<float>(frames) * frameMs);
    };
    const int from = run.first * step;
    const int to = (run.first + run.count - 1) * step;
    // Well inside the window, but no later than a quick player would go.
    const int chosen = (run.first + std::min(run.count / 2, kMarginFrames / step)) * step;
    return Choice{{segment, ms(from), ms(to), ms(to - from + step), ms(chosen), {}}, chosen};
}

StageResult Bot::PlayStage() {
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
        Outcome failure = Outcome::Stuck;
        std::optional<Choice> choice = Search(runner->curTurn, failure);
        if (!choice) {
            result.outcome = failure;
            result.blockedBy = ObstaclesAhead(runtime_.engine(), *runner);
            return result;
        }
        choice->window.obstacles = ObstaclesAhead(runtime_.engine(), *runner);
        result.windows.push_back(choice->window);
        if (Go(choice->wait, choice->window.segment) == kStuck) {
            result.outcome = Outcome::Stuck;
            return result;
        }
    }
    result.outcome = Outcome::Stuck;
    return result;
}

bool Bot::TapToContinue() {
    engine::Input& input = *runtime_.engine().System<engine::Input>();
    for (int frame = 0; frame < settings_.trialFrames; ++frame) {
        const ui::WinScreen* screen = runtime_.engine().FindFirst<ui::WinScreen>();
        if (screen != nullptr && screen->tapToContinue &&
            screen->tapToContinue->ActiveInHierarchy()) {
            const engine::Vector2Int size = input.ScreenSize();
            input.SetPointerPosition(
                {static_cast<float>(size.x) / 2.0F, static_cast<float>(size.y) / 2.0F});
            input.SetButtonHeld(engine::PointerButton::Primary, true);
            Step();
            input.SetButtonHeld(engine::PointerButton::Primary, false);
            Step();
            return true;
        }
        Step();
    }
    return false;
}

void Bot::Idle(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        Step();
    }
}

}  // namespace autoplay
