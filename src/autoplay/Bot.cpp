#include "autoplay/Bot.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "autoplay/Trial.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "player/PlayerMovement.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace autoplay {

void Silence(engine::HeadlessRuntime& runtime) {
    runtime.log().SetEchoToStderr(false);
    runtime.log().CloseFile();
    runtime.analytics().CloseFile();
    runtime.core().tape().StopRecording();
}

namespace {

// How far into a wide window the bot goes: 150 ms, the quickest human reaction.
constexpr int kMarginFrames = 9;

bool AtRest(const player::PlayerMovement& runner) {
    return !runner.dead && !runner.Finished() && runner.speed == 0.0F &&
           !runner.turnPositions.empty();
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

int Bot::Go(int wait, int segment, std::optional<int> release) {
    engine::Input& input = *runtime_.engine().System<engine::Input>();
    const engine::Key key = mode_ == Mode::Swipe ? engine::Key::Right : engine::Key::Space;
    const int code = Press(input, key, wait, segment, release);
    // Whatever came of it, the key is up again, so the next press is a new one.
    input.SetKeyHeld(key, false);
    return code;
}

int Bot::Press(engine::Input& input, engine::Key key, int wait, int segment,
               std::optional<int> release) {
    const bool letGoByClock = release && mode_ == Mode::Hold;
    const int letGoAt = wait + std::max(release.value_or(1), 1);
    bool held = false;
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
        const bool onward = runner->curTurn > segment || (letGoByClock && !held);
        if (runner->Finished() || (frame > wait && onward && AtRest(*runner))) {
            return kThrough;
        }
    }
    return kStuck;
}

std::vector<int> Bot::Scout(int segment, const std::vector<int>& waits, Stop stop) {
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
    const auto enough = [&] {
        return static_cast<std::size_t>(WidestRun(codes, kThrough).count) >= stop.enoughRun;
    };
    int waited = 0;
    for (std::size_t i = 0; i < waits.size() && (i < stop.firstPass || !enough()); ++i) {
        codes.push_back(kDied);
        for (; waited < waits[i]; ++waited) {
            Step();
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

std::vector<int> Bot::TryTimings(int segment, const std::vector<int>& waits, Stop stop) {
    // The scout waits on from here and starts one trial per timing as it passes, so the waiting
    // is simulated once, not once per timing.
    int ends[2];
    if (waits.empty() || pipe(ends) != 0) {
        return {};
    }
    std::fflush(nullptr);
    const pid_t scout = fork();
    if (scout == 0) {
        close(ends[0]);
        Silence(runtime_);
        const std::vector<int> found = Scout(segment, waits, stop);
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
    return {bytes.begin(), bytes.end()};
}

namespace {

std::vector<int> Timings(int first, int step, int last) {
    std::vector<int> waits;
    for (int wait = first; wait <= last; wait += step) {
        waits.push_back(wait);
    }
    return waits;
}

}  // namespace

Bot::Window Bot::Widen(int segment, const std::vector<int>& waits, const std::vector<int>& codes) {
    Window window;
    const Run run = WidestRun(codes, kThrough);
    if (const auto died = std::find(codes.begin(), codes.end(), kDied); died != codes.end()) {
        window.deadly = waits[static_cast<std::size_t>(died - codes.begin())];
    }
    if (run.count == 0) {
        return window;
    }
    const int step = std::max(settings_.waitStep, 1);
    const auto first = static_cast<std::size_t>(run.first);
    const auto last = static_cast<std::size_t>(run.first + run.count - 1);
    window.from = waits[first];
    window.to = waits[last];
    window.good.assign(waits.begin() + run.first, waits.begin() + run.first + run.count);
    // The edges at the full step, where the timings tried were further apart.
    std::vector<int> edges;
    if (first > 0 && waits[first - 1] < window.from - step) {
        edges.push_back(window.from - step);
    }
    if (last + 1 < codes.size() && waits[last + 1] > window.to + step) {
        edges.push_back(window.to + step);
    }
    const std::vector<int> edgeCodes = TryTimings(segment, edges, {edges.size(), 1});
    for (std::size_t i = 0; i < edgeCodes.size(); ++i) {
        if (edgeCodes[i] == kThrough) {
            window.from = std::min(window.from, edges[i]);
            window.to = std::max(window.to, edges[i]);
            window.good.push_back(edges[i]);
        }
    }
    std::sort(window.good.begin(), window.good.end());
    return window;
}

std::optional<Bot::Choice> Bot::Search(int segment, Outcome& failure) {
    const int step = std::max(settings_.waitStep, 1);
    const int coarse = 2 * step;
    // Every other timing first: a window as narrow as one step still shows at its edges, which
    // are then tried at the full step. Only when that finds nothing is every timing tried, and
    // on past the usual wait: obstacles side by side drift in and out of step.
    std::vector<int> waits = Timings(0, coarse, settings_.maxWaitFrames);
    std::vector<int> codes = TryTimings(segment, waits, {waits.size(), 1});
    Window window = Widen(segment, waits, codes);
    bool waitedLongest = false;
    if (window.good.empty()) {
        waits = Timings(0, step, settings_.longestWaitFrames);
        codes = TryTimings(segment, waits,
                           {static_cast<std::size_t>(settings_.maxWaitFrames / step + 1),
                            static_cast<std::size_t>(kMarginFrames / step + 1)});
        window = Widen(segment, waits, codes);
        waitedLongest = true;
    }
    if (codes.empty()) {
        failure = Outcome::Stuck;
        return std::nullopt;
    }
    if (window.good.empty()) {
        failure = std::all_of(codes.begin(), codes.end(), [](int code) { return code == kDied; })
                      ? Outcome::NoWayThrough
                      : Outcome::Stuck;
        return std::nullopt;
    }
    // Narrower than a quick reaction: a player would wait for the obstacles to come into a
    // kinder step, and so does the bot, until a window that wide comes.
    if (!waitedLongest && window.to - window.from + step < kMarginFrames) {
        const std::vector<int> later =
            Timings(settings_.maxWaitFrames + coarse, coarse, settings_.longestWaitFrames);
        const auto enough = static_cast<std::size_t>(kMarginFrames / coarse + 2);
        const Window wider = Widen(segment, later, TryTimings(segment, later, {0, enough}));
        if (!wider.good.empty() && wider.to - wider.from > window.to - window.from) {
            window.good = wider.good;
            window.from = wider.from;
            window.to = wider.to;
        }
    }
    // A timing a trial got through with, well inside the window but no later than a quick
    // player would go.
    const int target = window.from + std::min((window.to - window.from) / 2, kMarginFrames);
    const auto chosen = std::lower_bound(window.good.begin(), window.good.end(), target);
    const int wait = chosen != window.good.end() ? *chosen : window.good.back();
    return Choice{{segment,
                   Ms(window.from),
                   Ms(window.to),
                   Ms(window.to - window.from + step),
                   Ms(wait),
                   {},
                   true,
                   std::nullopt},
                  wait,
                  window.deadly};
}

int AllCores() {
    return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1U));
}

int Bot::Ms(int frames) const {
    return static_cast<int>(static_cast<float>(frames) * (runtime_.FrameDelta() * 1000.0F));
}

// A segment with nothing on it: the whole span the bot would search is safe, and it goes as
// soon as a quick player would.
Bot::Choice Bot::OpenRoad(int segment) const {
    const int step = std::max(settings_.waitStep, 1);
    const int last = settings_.maxWaitFrames;
    return Choice{
        {segment, 0, Ms(last), Ms(last + step), Ms(kMarginFrames), {}, false, std::nullopt},
        kMarginFrames,
        std::nullopt};
}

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
        Outcome failure = Outcome::Stuck;
        std::optional<Choice> choice =
            obstacles.empty() ? OpenRoad(runner->curTurn) : Search(runner->curTurn, failure);
        if (!choice) {
            result.outcome = failure;
            result.blockedBy = std::move(obstacles);
            return result;
        }
        choice->window.obstacles = std::move(obstacles);
        if (mode_ == Mode::Hold && hand_ == nullptr && !blunderAt) {
            choice->window.releaseMs = ReleaseWindow(choice->window.segment, choice->wait);
        }
        result.windows.push_back(choice->window);
        const bool blunder =
            blunderAt && choice->window.segment >= *blunderAt && choice->deadlyWait;
        const int code = blunder ? Go(*choice->deadlyWait, choice->window.segment)
                         : hand_ ? MoveByHand(*choice)
                                 : Go(choice->wait, choice->window.segment);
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
