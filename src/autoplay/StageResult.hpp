#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace autoplay {

enum class Mode { Swipe, Hold };

std::string_view ModeName(Mode mode);

// How a stage played by the bot ended.
enum class Outcome {
    Won,           // landed in the pan
    NoWayThrough,  // at some segment every timing tried ends in a death
    Stuck,         // the runner neither got through nor died in the time allowed
    Died,          // the bot's chosen timing killed the runner (its prediction failed)
};

std::string_view OutcomeName(Outcome outcome);

// The timings, after the runner came to rest at the segment's start, at which going on gets
// it through the segment alive: the run of them the bot chose from.
struct SegmentWindow {
    int segment = 0;
    int fromMs = 0;
    int toMs = 0;
    int widthMs = 0;  // to - from plus one sampling step: how long the player has to act
    int chosenMs = 0;
    // The obstacles the runner passes on the segment, in road order, by template name.
    std::vector<std::string> obstacles;
    // False for a segment with no obstacle: its window is the whole span, not tried.
    bool searched = true;
    // Hold mode: how much sooner (negative) or later than when the runner passes the turn point
    // the player can let go and still come to rest alive, where they can go on, in ms.
    struct Release {
        int fromMs = 0;
        int toMs = 0;
        // The soonest good release that takes the runner round the turn: the ones before it
        // bring it to rest short of the turn point, alive, with the segment still to go.
        std::optional<int> roundFromMs = std::nullopt;
        // Where in it the sweep bot let go, aiming where a player does.
        int chosenMs = 0;
    };
    std::optional<Release> releaseMs;
    // The sweep only: whether going on at each step of `stepMs` from the runner's rest, on past
    // the window, gets it through ('1') or not ('0'). A player who comes to rest later than the
    // bot meets the obstacles further on in their motion, and this is what they meet.
    struct PassMap {
        int stepMs = 0;
        std::string through;
        // The same, at the same step from `soonerMs` (negative) on, as met by a runner that came
        // to rest that much sooner than the bot; none when not mapped.
        int soonerMs = 0;
        std::string sooner{};
    };
    std::optional<PassMap> passMap;
    // The sweep, hold mode: how late after the turn point a press `atMs` from the bot's rest can
    // let go, as `releaseMs.toMs` is for the bot's own press; none where letting go at the turn
    // point already kills or strands the runner. What comes after the turn is elsewhere in its
    // motion when the press comes sooner or later than the bot's.
    struct LateRelease {
        int atMs = 0;
        std::optional<int> toMs;
    };
    std::vector<LateRelease> releaseMap{};
};

struct StageResult {
    Outcome outcome = Outcome::Stuck;
    std::int64_t frames = 0;  // frames from the stage's start to the landing in the pan
    int deaths = 0;
    std::vector<SegmentWindow> windows;
    // The sweep, hold mode: the windows of the same stage played again letting go as each of
    // kOtherTimelineBiases says, those that were won; no pass maps from sooner rests, no release
    // maps.
    std::vector<std::vector<SegmentWindow>> otherTimelines;
    // When the bot found no way through: the obstacles of the segment it could not pass.
    std::vector<std::string> blockedBy;

    // The narrowest window, or -1 when the stage had no segment.
    int NarrowestMs() const;
};

void to_json(nlohmann::json& out, const SegmentWindow& window);
void to_json(nlohmann::json& out, const StageResult& result);

}  // namespace autoplay
