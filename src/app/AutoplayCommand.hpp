#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "autoplay/Sweep.hpp"

// The bot's switches: --autoplay swipe|hold plays the current stage, --autoplay-report FILE
// sweeps --levels A-B, --stages A-B and --modes swipe,hold; --level and --stage pick where a
// bot run starts.
struct AutoplayRequest {
    std::optional<autoplay::Mode> play;
    std::optional<autoplay::SweepRequest> sweep;
    std::optional<int> level;
    std::optional<int> stage;

    bool Any() const { return play || sweep || level || stage; }
};

// Takes the bot's switches out of `args`, leaving the game's own; an error message when one is
// malformed or used without the bot.
std::variant<AutoplayRequest, std::string> TakeAutoplaySwitches(std::vector<std::string>& args);
