#include "autoplay/RunOdds.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/Bot.hpp"

namespace autoplay {

namespace {

// The game steps at 60 frames a second, and a hand acts on a frame.
constexpr double kFrameMs = 1000.0 / 60.0;
// Arrivals up to 20 s either side of the bot's are told apart; any further count as that far.
constexpr int kDriftFrames = 1200;
// Arrivals less likely than this are let go.
constexpr double kNegligible = 1e-12;
constexpr double kForever = std::numeric_limits<double>::infinity();

// The bot's search as a player who comes to rest meets it: a first pass of 2.5 s, a timing every
// coarse step and the window's edges at the full step, each timing standing for half a full step
// either side.
const SearchSettings kSearch{};
const double kFullStepMs = kSearch.waitStep * kFrameMs;
const double kHalfStepMs = kFullStepMs / 2.0;
const double kCoarseMs = 2.0 * kFullStepMs;
const double kFirstPassMs = kSearch.maxWaitFrames * kFrameMs;
const double kQuickMs = kMarginFrames * kFrameMs;
// Without a map from a sooner rest, a player who comes to rest up to one coarse step sooner than
// the bot is still read off the map, the moment before the bot's rest taken to be as at it.
const double kSoonestGuessedMs = -kCoarseMs;

struct Span {
    double from = 0.0;
    double to = 0.0;
    double Width() const { return to - from; }
};

const std::vector<Span> kAnytime{{-kForever, kForever}};

// Where going on at a segment gets the runner through, in ms after the bot came to rest there.
struct Passes {
    std::vector<Span> through;  // ascending and apart
    double mappedFromMs = 0.0;  // the span the pass maps reach
    double mappedToMs = 0.0;
    Span botWindow;  // the run the bot chose from
};

// The map's runs, each sample standing for half a step either side, with the bot's own window
// where it overlaps one: its edges were tried at the full step, finer than the map's. Before the
// bot's rest they come from the map of a sooner rest, or else the first sample also stands for a
// coarse step before it.
Passes PassesOf(const SegmentWindow& window, const SafeWindow& press) {
    Passes passes;
    passes.botWindow = {press.fromMs, press.toMs};
    if (!window.passMap || window.passMap->stepMs <= 0 || window.passMap->through.empty()) {
        passes.through = {passes.botWindow};
        return passes;
    }
    const SegmentWindow::PassMap& map = *window.passMap;
    const double step = map.stepMs;
    const bool sooner = !map.sooner.empty() && map.soonerMs < 0;
    const auto add = [&](double at, double before) {
        const Span sample{at - before - step / 2.0, at + step / 2.0};
        if (!passes.through.empty() && sample.from <= passes.through.back().to) {
            passes.through.back().to = sample.to;
        } else {
            passes.through.push_back(sample);
        }
    };
    for (std::size_t i = 0; sooner && i < map.sooner.size(); ++i) {
        const double at = map.soonerMs + static_cast<double>(i) * step;
        if (map.sooner[i] == '1' && at < -step / 2.0) {
            add(at, 0.0);
        }
    }
    for (std::size_t i = 0; i < map.through.size(); ++i) {
        if (map.through[i] == '1') {
            add(static_cast<double>(i) * step, i == 0 && !sooner ? kCoarseMs : 0.0);
        }
    }
    passes.mappedFromMs = sooner ? map.soonerMs : kSoonestGuessedMs;
    passes.mappedToMs = (static_cast<double>(map.through.size()) - 0.5) * step;
    const Span& bot = passes.botWindow;
    bool overlaps = false;
    for (Span& span : passes.through) {
        if (span.from < bot.to && bot.from < span.to) {
            overlaps = true;
            span.from = std::abs(span.from - bot.from) <= step / 2.0 ? bot.from : span.from;
            span.to = std::abs(span.to - bot.to) <= step / 2.0 ? bot.to : span.to;
        }
    }
    if (!overlaps) {
        passes.through.push_back(bot);
        std::sort(passes.through.begin(), passes.through.end(),
                  [](const Span& a, const Span& b) { return a.from < b.from; });
    }
    return passes;
}

bool Through(const Passes& passes, double ms) {
    return std::any_of(passes.through.begin(), passes.through.end(),
                       [&](const Span& span) { return span.from <= ms && ms < span.to; });
}

// The widest run of the timings `from + i * step` (i < count) that get through, the earliest of
// equal ones, with half a full step either side; at the coarse step its edges are tried at the
// full step, as the bot's search tries them. None when no timing gets through.
std::optional<Span> WidestRun(const Passes& passes, double from, int count, double step) {
    int best = 0;
    int bestFirst = 0;
    int run = 0;
    for (int i = 0; i < count; ++i) {
        run = Through(passes, from + i * step) ? run + 1 : 0;
        if (run > best) {
            best = run;
            bestFirst = i - run + 1;
        }
    }
    if (best == 0) {
        return std::nullopt;
    }
    Span edges{from + bestFirst * step, from + (bestFirst + best - 1) * step};
    if (step > kFullStepMs) {
        if (bestFirst > 0 && Through(passes, edges.from - kFullStepMs)) {
            edges.from -= kFullStepMs;
        }
        if (bestFirst + best < count && Through(passes, edges.to + kFullStepMs)) {
            edges.to += kFullStepMs;
        }
    }
    return Span{edges.from - kHalfStepMs, edges.to + kHalfStepMs};
}

// The first run of `length` timings a `step` apart from `from` on that all get through, its
// start tried at the full step; none within the map.
std::optional<Span> FirstRun(const Passes& passes, double from, int length, double step) {
    for (double at = from; at + (length - 1) * step < passes.mappedToMs; at += step) {
        bool all = true;
        for (int i = 0; i < length && all; ++i) {
            all = Through(passes, at + i * step);
        }
        if (all) {
            const double start =
                step > kFullStepMs && Through(passes, at - kFullStepMs) ? at - kFullStepMs : at;
            return Span{start - kHalfStepMs, at + (length - 1) * step + kHalfStepMs};
        }
    }
    return std::nullopt;
}

// The window a player who came to rest `restMs` after the bot aims into, as the bot's search
// finds it from there, timing by timing: the widest run of the first pass; when that is narrower
// than a quick reaction, a later run of three coarse timings if one is wider; when nothing in
// the first pass gets through, every full step tried and on until a run of a quick reaction.
// None when there is no way on.
std::optional<Span> Aimed(const Passes& passes, double restMs) {
    const int coarseTimings = kSearch.maxWaitFrames / (2 * kSearch.waitStep) + 1;
    const std::optional<Span> best = WidestRun(passes, restMs, coarseTimings, kCoarseMs);
    if (!best) {
        const int fullTimings = kSearch.maxWaitFrames / kSearch.waitStep + 1;
        if (const std::optional<Span> run = WidestRun(passes, restMs, fullTimings, kFullStepMs)) {
            return run;
        }
        return FirstRun(passes, restMs, kMarginFrames / kSearch.waitStep + 1, kFullStepMs);
    }
    if (best->Width() >= kQuickMs) {
        return best;
    }
    const std::optional<Span> later =
        FirstRun(passes, restMs + coarseTimings * kCoarseMs, 3, kCoarseMs);
    return later && later->Width() > best->Width() ? later : best;
}

// A move of the hand: aimed at `aimMs` on its own clock with the skill's spread, never sooner
// than `floorMs`, and landing on the nearest frame.
struct Move {
    double aimMs = 0.0;
    double floorMs = -kForever;
    double sigmaMs = 0.0;

    // The chance that the move comes sooner than `ms`.
    double Before(double ms) const {
        if (ms <= floorMs) {
            return 0.0;
        }
        if (sigmaMs <= 0.0) {
            return aimMs < ms ? 1.0 : 0.0;
        }
        return StandardNormalBelow((ms - aimMs) / sigmaMs);
    }
};

// Hands each frame the move can land on, from the first, the chance that it lands there and
// inside one of `through` (ms on the move's clock, ascending and apart).
template <typename OnFrame>
void Spread(const Move& move, const std::vector<Span>& through, double shiftMs, OnFrame onFrame) {
    const double spread = 8.0 * move.sigmaMs;
    const double earliest = std::max(move.aimMs - spread, move.floorMs);
    const auto first = static_cast<int>(std::lround(earliest / kFrameMs));
    const auto last = static_cast<int>(std::lround((move.aimMs + spread) / kFrameMs));
    std::size_t span = 0;
    for (int frame = first; frame <= last; ++frame) {
        const double binFrom = (frame - 0.5) * kFrameMs;
        const double binTo = (frame + 0.5) * kFrameMs;
        while (span < through.size() && through[span].to - shiftMs <= binFrom) {
            ++span;
        }
        double chance = 0.0;
        for (std::size_t i = span; i < through.size() && through[i].from - shiftMs < binTo; ++i) {
            const double from = std::max(through[i].from - shiftMs, binFrom);
            const double to = std::min(through[i].to - shiftMs, binTo);
            chance += move.Before(to) - move.Before(from);
        }
        if (chance > 0.0) {
            onFrame(frame, chance);
        }
    }
}

// How likely the player comes to rest at a segment each number of frames later (or sooner, below
// zero) than the bot.
class Arrivals {
public:
    void Add(int lateFrames, double chance) {
        chance_[static_cast<std::size_t>(std::clamp(lateFrames, -kDriftFrames, kDriftFrames) +
                                         kDriftFrames)] += chance;
    }
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (std::size_t i = 0; i < chance_.size(); ++i) {
            if (chance_[i] > kNegligible) {
                visit(static_cast<int>(i) - kDriftFrames, chance_[i]);
            }
        }
    }
    double Total() const {
        double total = 0.0;
        ForEach([&](int, double chance) { total += chance; });
        return total;
    }

private:
    std::vector<double> chance_ = std::vector<double>(2 * kDriftFrames + 1, 0.0);
};

// Shifts every arrival by the frames a hold's release lands on after the bot's, which lets go
// `botMs` from the runner passing the turn point (a later release brings the runner to rest
// later), keeping those that take the runner round the turn alive. A release that stops it short
// is tried again from there, as ReleaseChance counts it.
Arrivals Release(const Arrivals& pressed, const SegmentAsk& ask, const Skill& skill, double botMs) {
    const auto botFrames = static_cast<int>(std::lround(botMs / kFrameMs));
    const Move release{ReleaseAimMs(ask), -kForever, skill.sigmaMs};
    std::vector<Span> good = kAnytime;
    double shortOfIt = 0.0;
    if (ask.release) {
        const double round = RoundFromMs(ask);
        good = {{round, RoundToMs(ask)}};
        Spread(release, {{ask.release->fromMs, round}}, 0.0,
               [&](int, double chance) { shortOfIt += chance; });
    }
    if (shortOfIt >= 1.0) {
        return {};
    }
    std::vector<std::pair<int, double>> shifts;
    Spread(release, good, 0.0, [&](int frame, double chance) {
        shifts.emplace_back(frame, chance / (1.0 - shortOfIt));
    });
    Arrivals released;
    pressed.ForEach([&](int late, double chance) {
        for (const auto& [shift, kept] : shifts) {
            released.Add(late + shift - botFrames, chance * kept);
        }
    });
    return released;
}

// The releases after the presses, each press letting go as late as the sweep found good for the
// press it measured nearest: what comes after the turn is elsewhere in its motion when the press
// comes sooner or later than the bot's. Without that map, or without the bot's own window to
// take the rest of it from, every press meets the bot's.
Arrivals Released(const Arrivals& pressed, const SegmentWindow& window, const SegmentAsk& ask,
                  const Skill& skill) {
    const double botMs = window.releaseMs ? window.releaseMs->chosenMs : 0.0;
    const std::vector<SegmentWindow::LateRelease>& map = window.releaseMap;
    if (map.empty() || !ask.release) {
        return Release(pressed, ask, skill, botMs);
    }
    std::vector<Arrivals> met(map.size());
    pressed.ForEach([&](int late, double chance) {
        const double pressMs = window.chosenMs + late * kFrameMs;
        const auto nearest =
            std::min_element(map.begin(), map.end(), [&](const auto& a, const auto& b) {
                return std::abs(a.atMs - pressMs) < std::abs(b.atMs - pressMs);
            });
        met[static_cast<std::size_t>(nearest - map.begin())].Add(late, chance);
    });
    Arrivals released;
    for (std::size_t i = 0; i < map.size(); ++i) {
        // None: letting go as the runner passes the turn point already kills or strands it.
        if (map[i].toMs) {
            SegmentAsk there = ask;
            there.release->toMs = *map[i].toMs + kHalfStepMs;
            Release(met[i], there, skill, botMs).ForEach([&](int late, double chance) {
                released.Add(late, chance);
            });
        }
    }
    return released;
}

}  // namespace

RunOdds RunOddsOf(const std::vector<SegmentWindow>& windows, Mode mode, const Skill& skill) {
    RunOdds odds;
    Arrivals arrivals;
    arrivals.Add(0, 1.0);
    double metObstacles = 0.0;
    double metUnmapped = 0.0;
    for (const SegmentWindow& window : windows) {
        const SegmentAsk ask = AskOf(window, mode);
        const double floorMs = FloorMs(ask, skill);
        const auto botFrames = static_cast<int>(std::lround(window.chosenMs / kFrameMs));
        const std::optional<Passes> passes =
            ask.press ? std::optional<Passes>(PassesOf(window, *ask.press)) : std::nullopt;
        // Aimed where the bot's own window says: on an open road, or off the maps.
        const Move asTheBotMetIt{AimMs(ask, skill), floorMs, skill.sigmaMs};
        Arrivals pressed;
        arrivals.ForEach([&](int late, double chance) {
            const auto onFrame = [&](int frame, double kept) {
                pressed.Add(late + frame - botFrames, chance * kept);
            };
            if (!passes) {
                Spread(asTheBotMetIt, kAnytime, 0.0, onFrame);
                return;
            }
            metObstacles += chance;
            const double restMs = late * kFrameMs;
            if (restMs < passes->mappedFromMs ||
                restMs + kFirstPassMs + kHalfStepMs > passes->mappedToMs) {
                metUnmapped += chance;
                const std::vector<Span> botWindow{passes->botWindow};
                Spread(asTheBotMetIt, botWindow, 0.0, onFrame);
                return;
            }
            const std::optional<Span> aimed = Aimed(*passes, restMs);
            if (!aimed) {
                return;  // no way on from this moment
            }
            const double aimMs = std::max((aimed->from + aimed->to) / 2.0 - restMs, floorMs);
            Spread({aimMs, floorMs, skill.sigmaMs}, passes->through, restMs, onFrame);
        });
        Arrivals next = mode == Mode::Hold ? Released(pressed, window, ask, skill) : pressed;
        const double before = arrivals.Total();
        odds.segments.push_back(before > 0.0 ? next.Total() / before : 0.0);
        arrivals = std::move(next);
    }
    odds.pass = arrivals.Total();
    odds.unmapped = metObstacles > 0.0 ? metUnmapped / metObstacles : 0.0;
    return odds;
}

}  // namespace autoplay
