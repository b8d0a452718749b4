/*
 * Describes the game's switches in one table that serves both parsing and the help text, so the
 * two list the same switches. Parsing fills the command and the bot's switches through the table's
 * handlers, then checks the combinations, and last turns the bot's switches into a request. The
 * first fault ends it and comes back as a string in place of the command.
 */
#include "app/GameCommandLine.hpp"

// The handlers keep a reference to `command`, so it must outlive the returned table; both callers
// declare it before the table.
engine::SwitchTable GameSwitches(GameCommand& command, AutoplaySwitches& bot) {
    engine::SwitchTable table;
    engine::AddRunSwitches(table, command.options);
    bot.AddTo(table);
    table.Heading("Sharing a run:");
    table.Valued("--share", "FILE", "a path",
                 "print the link of a recording: \"#run=\" and the run, for the web page's "
                 "address or --replay",
                 [&command](const std::string& value) {
                     // The result tells the table whether the value will do: an empty path is
                     // turned down.
                     command.share = value;
                     return !value.empty();
                 });
    table.Heading("About:");
    table.Flag(
        "--help", "show this text", [&command] { command.help = true; }, "-h");
    table.Flag("--version", "show the game's version", [&command] { command.version = true; });
    return table;
}

std::variant<GameCommand, std::string> ParseGameCommandLine(const std::vector<std::string>& args) {
    GameCommand command;
    AutoplaySwitches bot;
    const engine::SwitchTable table = GameSwitches(command, bot);
    if (const auto fault = table.Parse(args)) {
        return *fault;
    }
    // Leaves before the combination checks, so --help beside clashing switches still shows the
    // help. A fault found by the table itself comes first, and the bot request stays at its
    // defaults.
    if (command.help || command.version) {
        return command;
    }
    if (const auto clash = engine::CheckRunOptions(command.options)) {
        return *clash;
    }
    auto request = bot.Request();
    if (const auto* clash = std::get_if<std::string>(&request)) {
        return *clash;
    }
    // The string case has returned above, so this std::get cannot throw.
    command.bot = std::get<AutoplayRequest>(request);
    return command;
}

std::string GameHelp(const std::string& program) {
    // Mere targets for the handlers to refer to: no arguments are parsed here, and only the
    // table's text is used.
    GameCommand command;
    AutoplaySwitches bot;
    return "Usage: " + program +
           " [SWITCH]...\n\n"
           "Pan Dash: a runner rolls along a road of blocks into the frying pan.\n"
           "Without switches the game opens its window on the menu.\n" +
           GameSwitches(command, bot).Help() +
           "\n"
           "Keys in the window:\n"
           "  In swipe mode swipe sideways: a finger, a drag with the mouse, Left or\n"
           "  Right, A or D. In hold mode hold a finger, the mouse button or Space to\n"
           "  run. Escape steps back: it closes a panel, leaves a level for the menu\n"
           "  and on the menu ends the game. F11 or Alt+Enter switches full screen.\n"
           "  F8 (on a phone three fingers held for two seconds) writes a bug report\n"
           "  into the data folder. In a replay: P pauses, . steps a frame, [ and ]\n"
           "  change the speed, a frame number and Enter jump there, Home restarts.\n";
}

std::string GameVersion(const std::string& program) {
    // The literals around GAME_VERSION are joined at compile time, so the macro must itself be a
    // string literal: "game" with version "1.2" gives "game 1.2" and a line end.
    return program + " " GAME_VERSION "\n";
}
