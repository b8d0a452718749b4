// The bot's search at a segment with obstacles: the timings it tries in forked futures, and the
// one it chooses from the widest run of those that got through.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/Bot.hpp"
#include "autoplay/RoadAhead.hpp"
#include "autoplay/Trial.hpp"
#include "platform/core/Engine.hpp"
#include "player/PlayerMovement.hpp"

namespace autoplay {

namespace {

// Three timings a coarse step (100 ms) apart: a window of at least 250 ms, counting half a step
// either side, more than a quick reaction.
constexpr std::size_t kGoOnRun = 3;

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

// A pass map's text: '1' for each timing that got through, '0' for the rest.
std::string PassText(const std::vector<int>& codes, int through) {
    std::string text;
    for (const int code : codes) {
        text.push_back(code == through ? '1' : '0');
    }
    return text;
}

std::vector<int> Timings(int first, int step, int last) {
    std::vector<int> waits;
    for (int wait = first; wait <= last; wait += step) {
        waits.push_back(wait);
    }
    return waits;
}

}  // namespace

std::vector<int> Bot::Scout(int segment, const std::vector<int>& waits, Stop stop,
                            const Rest* placed) {
    std::vector<int> codes;
    TrialPool trials(codes, settings_.parallelTrials, kStuck);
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
        trials.Start(i, [&] {
            if (placed != nullptr) {
                Place(*placed);
            }
            return Go(0, segment);
        });
    }
    trials.Finish();
    return codes;
}

std::vector<int> Bot::TryTimings(int segment, const std::vector<int>& waits, Stop stop,
                                 const Rest* placed) {
    // The scout waits on from here and starts one trial per timing as it passes, so the waiting
    // is simulated once, not once per timing.
    if (waits.empty()) {
        return {};
    }
    const std::string bytes = AskFuture(runtime_, [&] {
        const std::vector<int> found = Scout(segment, waits, stop, placed);
        return std::string(found.begin(), found.end());
    });
    return {bytes.begin(), bytes.end()};
}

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
    // The map, when asked for, is the first pass tried on further; only the part the first pass
    // spans decides the move, so mapping leaves the bot's play as it was.
    std::vector<int> waits =
        Timings(0, coarse, std::max(settings_.maxWaitFrames, settings_.passMapFrames));
    std::vector<int> codes = TryTimings(segment, waits, {waits.size(), 1});
    std::optional<SegmentWindow::PassMap> passMap;
    if (settings_.passMapFrames > 0) {
        passMap = SegmentWindow::PassMap{Ms(coarse), PassText(codes, kThrough)};
    }
    const auto firstPass =
        std::min(codes.size(), static_cast<std::size_t>(settings_.maxWaitFrames / coarse + 1));
    waits.resize(firstPass);
    codes.resize(firstPass);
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
    // A timing a trial got through with at the middle of the window, where a player aims: so
    // the bot comes to rest at each segment about when a player does, and the pass map drawn
    // from there shows what players meet.
    const int target = window.from + (window.to - window.from) / 2;
    const int wait = *std::min_element(window.good.begin(), window.good.end(), [&](int a, int b) {
        return std::abs(a - target) < std::abs(b - target);
    });
    return Choice{{segment,
                   Ms(window.from),
                   Ms(window.to),
                   Ms(window.to - window.from + step),
                   Ms(wait),
                   {},
                   true,
                   std::nullopt,
                   std::move(passMap)},
                  wait,
                  window.deadly};
}

void Bot::Place(const Rest& rest) {
    player::PlayerMovement* runner = Runner();
    if (runner == nullptr) {
        return;
    }
    runner->transform().SetPosition(rest.position);
    runner->transform().SetRotation(rest.rotation);
    runner->curTurn = rest.turn;
}

void Bot::MapInFreshGame(const std::vector<Rest>& rests, std::vector<SegmentWindow>& windows) {
    const int coarse = 2 * std::max(settings_.waitStep, 1);
    const engine::Time& time = runtime_.engine().time();
    const std::int64_t start = time.FrameCount();
    // The runner shows with the game's first frame; a scout needs one to place.
    while (Runner() == nullptr && time.FrameCount() - start < settings_.stageFrames) {
        Step();
    }
    for (const Rest& rest : rests) {
        if (const player::PlayerMovement* runner = Runner(); runner != nullptr && runner->dead) {
            return;
        }
        if (rest.window >= windows.size()) {
            continue;
        }
        SegmentWindow& window = windows[rest.window];
        const std::int64_t reach =
            std::min<std::int64_t>(kSoonerMapFrames, rest.frame - (time.FrameCount() - start));
        const int sooner = static_cast<int>(std::max<std::int64_t>(reach, 0) / coarse) * coarse;
        while (time.FrameCount() - start < rest.frame - sooner) {
            Step();
        }
        if (window.passMap && sooner > 0) {
            // On to three timings past the bot's own rest, where this map and the bot's must
            // agree.
            const std::vector<int> waits = Timings(0, coarse, sooner + 2 * coarse);
            const std::vector<int> codes = TryTimings(rest.turn, waits, {waits.size(), 1}, &rest);
            if (codes.size() == waits.size()) {
                window.passMap->soonerMs = -Ms(sooner);
                window.passMap->sooner = PassText(codes, kThrough);
            }
        }
        if (mode_ == Mode::Hold && settings_.releaseReachFrames > 0) {
            MapReleases(rest, sooner, window);
        }
    }
}

bool Bot::CanGoOn() {
    const player::PlayerMovement* runner = Runner();
    if (runner == nullptr || runner->dead) {
        return false;
    }
    if (runner->Finished() || ObstaclesAhead(runtime_.engine(), *runner).empty()) {
        return true;
    }
    const std::vector<int> waits =
        Timings(0, 2 * std::max(settings_.waitStep, 1), settings_.maxWaitFrames);
    const std::vector<int> codes = TryTimings(runner->curTurn, waits, {0, kGoOnRun});
    return static_cast<std::size_t>(WidestRun(codes, kThrough).count) >= kGoOnRun;
}

// A segment with nothing on it: the whole span the bot would search is safe, and it goes as
// soon as a quick player would; in hold mode at once, as a player who chose where the runner
// stops has planned the next press.
Bot::Choice Bot::OpenRoad(int segment) const {
    const int step = std::max(settings_.waitStep, 1);
    const int last = settings_.maxWaitFrames;
    const int wait = mode_ == Mode::Hold ? 0 : kMarginFrames;
    return Choice{{segment, 0, Ms(last), Ms(last + step), Ms(wait), {}, false, std::nullopt, {}},
                  wait,
                  std::nullopt};
}

}  // namespace autoplay
