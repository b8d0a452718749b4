/*
 * Works out how likely a player with a given timing error is to get through segments, and how many
 * deaths that means. AskOf turns a searched window into what the hand must hit; press and release
 * each get a chance from the normal distribution, and the products over segments give the run's
 * chance. The functions keep no state.
 */
#include "autoplay/PlayerModel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autoplay {

namespace {

// The chance that a normal timing around `aim` lands in [from, to], every timing before `floor`
// pushed to the floor.
double Landing(double from, double to, double aim, double sigma, double floor) {
    if (to < floor || to < from) {
        return 0.0;
    }
    // With no spread the hand is exact, so the chance is a step at the aim and nothing is divided
    // by zero.
    const auto below = [&](double edge) {
        return sigma > 0.0 ? StandardNormalBelow((edge - aim) / sigma) : (aim <= edge ? 1.0 : 0.0);
    };
    // Timings pushed up to the floor pile up there, inside a window that opened earlier, so
    // nothing is taken off. Window 100 to 260, floor 150, aim 180, sigma 40 gives about 0.977.
    const double early = from <= floor ? 0.0 : below(from);
    return std::clamp(below(to) - early, 0.0, 1.0);
}

}  // namespace

double StandardNormalBelow(double x) {
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

SegmentAsk AskOf(const SegmentWindow& window, Mode mode) {
    SegmentAsk ask;
    ask.planned = mode == Mode::Hold;
    // The width counts half a step beyond each edge: 100 to 200 with width 150 gives 25.
    const double halfStep = (window.widthMs - (window.toMs - window.fromMs)) / 2.0;
    if (window.searched) {
        ask.press = SafeWindow{window.fromMs - halfStep, window.toMs + halfStep};
    }
    if (window.releaseMs) {
        ask.release =
            SafeWindow{window.releaseMs->fromMs - halfStep, window.releaseMs->toMs + halfStep};
        if (window.releaseMs->roundFromMs) {
            ask.roundFromMs = *window.releaseMs->roundFromMs - halfStep;
        }
    }
    return ask;
}

double FloorMs(const SegmentAsk& ask, const Skill& skill) {
    return ask.planned ? 0.0 : skill.floorMs;
}

// Without a window the middle is 0, so the aim falls to the floor. A window of 100 to 160 with
// floor 150 is aimed at 150, not 130.
double AimMs(const SegmentAsk& ask, const Skill& skill) {
    const double middle = ask.press ? (ask.press->fromMs + ask.press->toMs) / 2.0 : 0.0;
    return std::max(middle, FloorMs(ask, skill));
}

double PressChance(const SegmentAsk& ask, const Skill& skill) {
    if (!ask.press) {
        return 1.0;
    }
    return Landing(ask.press->fromMs, ask.press->toMs, AimMs(ask, skill), skill.sigmaMs,
                   FloorMs(ask, skill));
}

double RoundFromMs(const SegmentAsk& ask) {
    if (!ask.release) {
        return 0.0;
    }
    // Kept inside the window so that the short and the round spans in ReleaseChance meet without
    // overlapping.
    return std::clamp(ask.roundFromMs.value_or(ask.release->fromMs), ask.release->fromMs,
                      ask.release->toMs);
}

double RoundToMs(const SegmentAsk& ask) {
    constexpr double kLateSlackMs = 500.0 / 60.0;
    return ask.release ? ask.release->toMs + kLateSlackMs : 0.0;
}

double ReleaseAimMs(const SegmentAsk& ask) {
    return ask.release ? (RoundFromMs(ask) + ask.release->toMs) / 2.0 : kReleaseAimMs;
}

double ReleaseChance(const SegmentAsk& ask, const Skill& skill) {
    if (!ask.release) {
        return 1.0;
    }
    const double aim = ReleaseAimMs(ask);
    // A floor of minus infinity pushes no timing, since a release may come before the turn point.
    const double never = -std::numeric_limits<double>::infinity();
    const double round = RoundFromMs(ask);
    const double shortOfIt = Landing(ask.release->fromMs, round, aim, skill.sigmaMs, never);
    const double rounds = Landing(round, RoundToMs(ask), aim, skill.sigmaMs, never);
    // Sums the retries 1 + s + s² and so on: 0.6 round and 0.2 short gives 0.75.
    return shortOfIt < 1.0 ? rounds / (1.0 - shortOfIt) : 0.0;
}

double SegmentChance(const SegmentAsk& ask, const Skill& skill) {
    const double press = PressChance(ask, skill);
    const double release = ReleaseChance(ask, skill);
    return press * release;
}

double RunChance(const std::vector<SegmentAsk>& segments, const Skill& skill) {
    double chance = 1.0;
    for (const SegmentAsk& ask : segments) {
        chance *= SegmentChance(ask, skill);
    }
    return chance;
}

double ExpectedDeaths(double passChance) {
    if (passChance <= 0.0) {
        return std::numeric_limits<double>::infinity();
    }
    // A pass chance of 0.25 takes four runs on average, so three deaths.
    return 1.0 / passChance - 1.0;
}

}  // namespace autoplay
