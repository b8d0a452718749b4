#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "autoplay/StageResult.hpp"

namespace autoplay {

// A player's hand: the spread of their timing error (a normal distribution around the moment
// they aim at) and the earliest they can act after the runner comes to rest.
struct Skill {
    std::string_view name;
    double sigmaMs = 80.0;
    double floorMs = 150.0;
};

inline constexpr std::array<Skill, 3> kSkills{
    {{"steady", 40.0, 150.0}, {"casual", 80.0, 150.0}, {"shaky", 140.0, 150.0}}};

// Timings, in ms after the runner came to rest (or, for a release, after it passed the turn
// point), that get it through alive. No window means any timing does.
struct SafeWindow {
    double fromMs = 0.0;
    double toMs = 0.0;
};

// What one segment asks of the hand: when to go and, in hold mode, when to let go.
struct SegmentAsk {
    std::optional<SafeWindow> press;
    std::optional<SafeWindow> release;
    // In hold mode the player chose where the runner stops by letting go, so the next press is
    // planned, not a reaction to the stop: the hand's floor does not hold.
    bool planned = false;
    // The soonest good release that takes the runner round the turn, when known.
    std::optional<double> roundFromMs = std::nullopt;
};

// The chance that a standard normal error falls below `x`.
double StandardNormalBelow(double x);

// The sweep's window of a segment as a player meets it: each timing the bot tried stands for
// half a sampling step either side of it.
SegmentAsk AskOf(const SegmentWindow& window, Mode mode);

// The earliest the hand presses, in ms after the runner came to rest.
double FloorMs(const SegmentAsk& ask, const Skill& skill);
// The best moment to press: the middle of the window, where an error either way hurts least,
// but never sooner than the hand can act.
double AimMs(const SegmentAsk& ask, const Skill& skill);

// The chance that a press aimed at AimMs lands inside the window, the hand acting no sooner than
// its floor.
double PressChance(const SegmentAsk& ask, const Skill& skill);
// A hold player lets go at the best moment they know, the middle of the good releases that take
// the runner round the turn, where an error either way hurts least: sooner ones are safe but
// leave the runner short of the turn with the segment still to go. A player can see that moment
// coming, so the hand's floor does not hold here.
// Without a window to go by, they let go a moment before the turn point, so that the runner
// coasts round the corner and comes to rest: half its coast from full speed (6 units/s ramped
// down over 0.3 s coasts 0.9 units, 150 ms of running) ahead of the turn.
inline constexpr double kReleaseAimMs = -75.0;
double ReleaseAimMs(const SegmentAsk& ask);
// Where the good releases that take the runner round the turn begin, within the window.
double RoundFromMs(const SegmentAsk& ask);
// And where they end: a little past the window's late edge. Of the noisy bot's releases one, two
// and three frames past the last good one tried (three frames to the step), 88 %, 55 % and 20 %
// got through, so that edge lies two frames past it, half a frame past the half step the window
// allows.
double RoundToMs(const SegmentAsk& ask);

// The chance that a release aimed at ReleaseAimMs gets the runner round the turn alive. One that
// stops it short is safe but leaves the segment to finish: the player lets go again from there,
// so of the chances to get round (r) and to stop short (s) it is r / (1 - s).
double ReleaseChance(const SegmentAsk& ask, const Skill& skill);
double SegmentChance(const SegmentAsk& ask, const Skill& skill);
// The chance of passing every segment in one go.
double RunChance(const std::vector<SegmentAsk>& segments, const Skill& skill);

// A death sends the player back to the level's first stage, so they play the whole level until
// one run passes all of it: on average 1/p - 1 deaths. Infinite when the level cannot be passed.
double ExpectedDeaths(double passChance);

}  // namespace autoplay
