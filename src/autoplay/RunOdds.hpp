#pragma once

#include <vector>

#include "autoplay/PlayerModel.hpp"
#include "autoplay/StageResult.hpp"

namespace autoplay {

// How a player of one skill fares on one stage, segment after segment.
struct RunOdds {
    double pass = 1.0;             // every segment in one go
    std::vector<double> segments;  // each segment's chance, for a player who got to it
    // Of the arrivals at segments with obstacles, the share the pass maps do not reach (sooner
    // than the map from a sooner rest, or too late for the map), met with the bot's own window.
    double unmapped = 0.0;
};

// A player does not come to rest at a segment when the sweep bot did: on an open road they go
// at their floor or later, never sooner, and their errors either way add up from segment to
// segment. The obstacles are then elsewhere in their motion. So the odds carry how many frames
// later (or sooner) than the bot the player comes to rest, and read what they meet off the
// segment's pass maps from that moment, as the bot's search would find it; a hold lets go as late
// as the release map allows at its press. A segment without a map is met as the bot met it.
RunOdds RunOddsOf(const std::vector<SegmentWindow>& windows, Mode mode, const Skill& skill);

}  // namespace autoplay
