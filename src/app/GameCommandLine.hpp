#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/AutoplayCommand.hpp"
#include "platform/runtime/CommandLine.hpp"

// What the game's command line asks for.
struct GameCommand {
    engine::RunOptions options;
    AutoplayRequest bot;
    bool help = false;
    bool version = false;
    std::optional<std::filesystem::path> share;  // print this recording's link
};

// The game's whole table of switches; parsing it fills `command` and, through `bot`, the bot's
// request. Both must outlive the table.
engine::SwitchTable GameSwitches(GameCommand& command, AutoplaySwitches& bot);

// The game's command line, or the one line that says what is wrong with it.
std::variant<GameCommand, std::string> ParseGameCommandLine(const std::vector<std::string>& args);

// The text of `--help`, made from the same table that parses the switches.
std::string GameHelp(const std::string& program);

// The text of `--version`.
std::string GameVersion(const std::string& program);
