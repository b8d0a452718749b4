#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "autoplay/Sweep.hpp"

// The bot's switches: --autoplay swipe|hold plays the current stage, --autoplay-report FILE
// sweeps --levels A-B, --stages A-B and --modes swipe,hold; --level and --stage pick where a
// bot run starts; --soak N plays N stages in one session from the menu (in the --autoplay
// mode, swipe by default).
struct AutoplayRequest {
    std::optional<autoplay::Mode> play;
    std::optional<autoplay::SweepRequest> sweep;
    std::optional<int> level;
    std::optional<int> stage;
    std::optional<int> soakStages;

    bool Any() const { return play || sweep || level || stage || soakStages; }
};

// Takes the bot's switches out of `args`, leaving the game's own; an error message when one is
// malformed or used without the bot.
std::variant<AutoplayRequest, std::string> TakeAutoplaySwitches(std::vector<std::string>& args);
