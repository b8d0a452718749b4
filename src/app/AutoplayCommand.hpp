#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "autoplay/Sweep.hpp"
#include "platform/services/SwitchTable.hpp"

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
    // The command's name, for a usage line only the loaded scenes can tell: a --stage beyond the
    // stages of a level.
    std::string program = "game";

    bool Any() const { return play || sweep || level || stage || soakStages; }
};

// The bot's switches: added to the game's table, then checked as a whole once it has parsed.
class AutoplaySwitches {
public:
    void AddTo(engine::SwitchTable& table);

    // The request, or a line saying which switches cannot go together.
    std::variant<AutoplayRequest, std::string> Request() const;

private:
    AutoplayRequest request_;
    autoplay::SweepRequest sweep_ = DefaultSweep();
    std::optional<std::filesystem::path> report_;
    bool sweepSwitches_ = false;

    static autoplay::SweepRequest DefaultSweep();
};
