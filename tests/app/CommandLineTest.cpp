// The game's command line as a terminal user meets it: the real executable, its exit status and
// the one line it prints.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameCommandLine.hpp"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 when the command did not exit normally, which no expected status equals.
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the game in a fresh folder of its own, so relative paths in `args` land there.
Outcome RunGame(const std::string& args) {
    static int runs = 0;
    // The process id keeps test programs running side by side apart, and the counter does so for
    // the runs within one, giving names that end in -4242-0, -4242-1 and so on.
    const fs::path folder =
        fs::temp_directory_path() /
        ("game-command-line-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
    // Process ids come round again, so a folder left by an earlier, interrupted test could have
    // this name.
    fs::remove_all(folder);
    // Creates the run's folder together with a subfolder, which the command lines naming a-folder
    // need.
    fs::create_directories(folder / "a-folder");
    // The shell splits args, so a row can pass an empty value as '' or chain a second command with
    // &&; the redirections then belong to that last command. The shell creates out.txt and err.txt
    // before the game starts, which is why err.txt can serve as an existing file that is not a
    // folder. As the command changes folder first, the executable's path has to be absolute.
    const std::string command =
        "cd '" + folder.string() + "' && '" GAME_EXECUTABLE "' " + args + " >out.txt 2>err.txt";
    // The result is a wait status, not the exit status itself: on Linux an exit with 2 comes back
    // as 512, and WEXITSTATUS turns it into 2.
    const int raw = std::system(command.c_str());
    Outcome outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(folder / "out.txt"),
                    ReadAll(folder / "err.txt")};
    fs::remove_all(folder);
    return outcome;
}

// One refused command line: the arguments as typed in the shell, and the whole error line without
// its line break.
struct BadCommandLine {
    const char* args;
    const char* line;
};

// GoogleTest finds this by its name and parameter type and uses it to show the row in its output;
// otherwise it would print the struct's bytes.
void PrintTo(const BadCommandLine& row, std::ostream* out) {
    *out << row.args;
}

class GameRefuses : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(GameRefuses, WithOneLineAndStatus2) {
    const Outcome outcome = RunGame(GetParam().args);
    EXPECT_EQ(outcome.status, 2);
    // The comparison is exact, so an extra log line or a missing line break fails as much as a
    // wrong message.
    EXPECT_EQ(outcome.err, std::string(GetParam().line) + "\n");
    EXPECT_EQ(outcome.out, "");
}

// Mistakes in the switches read "game: ...; try game --help", while a path that cannot be used is
// named first and gets no such hint. The row with --replay-from and run.jsonl names a file that
// does not exist, yet expects the complaint about the switches, so their combination must be
// checked before the file is opened.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, GameRefuses,
    ::testing::Values(
        BadCommandLine{"--no-such-switch",
                       "game: unknown switch --no-such-switch; try game --help"},
        BadCommandLine{"-x", "game: unknown switch -x; try game --help"},
        BadCommandLine{"menu", "game: unexpected argument menu; try game --help"},
        BadCommandLine{"--headless --frames", "game: --frames needs a value (N); try game --help"},
        BadCommandLine{"--replay", "game: --replay needs a value (FILE); try game --help"},
        BadCommandLine{"--frames ten",
                       "game: bad value for --frames: \"ten\", expected a whole number, 0 or more; "
                       "try game --help"},
        BadCommandLine{"--frames -1",
                       "game: bad value for --frames: \"-1\", expected a whole number, 0 or more; "
                       "try game --help"},
        BadCommandLine{"--window 10x10",
                       "game: bad value for --window: \"10x10\", expected WIDTHxHEIGHT, each from "
                       "64 to 8192; try game --help"},
        BadCommandLine{"--ads-ready some",
                       "game: bad value for --ads-ready: \"some\", expected none, interstitial, "
                       "rewarded or all; try game --help"},
        BadCommandLine{"--autoplay run",
                       "game: bad value for --autoplay: \"run\", expected swipe or hold; try game "
                       "--help"},
        BadCommandLine{"--autoplay-report r.jsonl --levels 9-3",
                       "game: bad value for --levels: \"9-3\", expected A-B or A, whole numbers "
                       "from 1, A not above B; try game --help"},
        BadCommandLine{"--levels 1-3",
                       "game: --levels, --stages and --modes need --autoplay-report; try game "
                       "--help"},
        BadCommandLine{"--headless --screenshot shot.png",
                       "game: --screenshot needs a window; it cannot go with --headless; try game "
                       "--help"},
        BadCommandLine{"--autoplay-report r.jsonl --stages 2-4",
                       "game: bad value for --stages: \"2-4\", expected A-B or A within 1-3, the "
                       "stages of a level; try game --help"},
        BadCommandLine{"--headless --replay a-folder",
                       "a-folder: cannot read: a folder, not a regular file"},
        BadCommandLine{"--headless --replay /dev/zero",
                       "/dev/zero: cannot read: a character device, not a regular file"},
        BadCommandLine{"--headless --replay none.jsonl",
                       "none.jsonl: cannot read: No such file or directory"},
        BadCommandLine{"--headless --assets nowhere",
                       "nowhere: not an assets folder: No such file or directory"},
        BadCommandLine{"--headless --assets err.txt",
                       "err.txt: not an assets folder: Not a directory"},
        BadCommandLine{"--headless --replay-from 5 --replay run.jsonl",
                       "game: --replay-from needs --replay in a window; try game --help"},
        BadCommandLine{"--replay-from 5",
                       "game: --replay-from needs --replay in a window; try game --help"},
        BadCommandLine{"--scene ''",
                       "game: bad value for --scene: \"\", expected a scene name or build index; "
                       "try game --help"}));

// The level's stage count is scene data, so the game has started the menu's session (and logged
// its start) when it refuses a stage beyond it; it then stops as for --level 0, before the bot
// plays, headless or in a window.
TEST(GameRefusesAStageBeyondTheLevel, WithStatus2AndTheUsageLineLast) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    struct Run {
        const char* args;
        const char* stage;
    };
    // The second run opens a window, so it relies on the SDL drivers set above, which the game
    // inherits through the environment and which need no display or sound device. The stage is
    // kept apart from the arguments because the message quotes it.
    for (const Run run : {Run{"--headless --autoplay swipe --stage 4", "4"},
                          Run{"--autoplay hold --stage 99 --data-dir d", "99"}}) {
        const Outcome outcome = RunGame(run.args);
        EXPECT_EQ(outcome.status, 2) << run.args;
        EXPECT_EQ(outcome.out, "") << run.args;
        EXPECT_TRUE(outcome.err.ends_with("game: bad value for --stage: \"" +
                                          std::string(run.stage) +
                                          "\", expected a whole number from 1 to 3, the stages "
                                          "of a level; try game --help\n"))
            << outcome.err;
        EXPECT_EQ(outcome.err.find("[error]"), std::string::npos) << outcome.err;
    }
}

TEST(GameHelp, IsPrintedWithStatus0) {
    const Outcome outcome = RunGame("--help");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    // The help text built into this test must equal the program's output byte for byte.
    EXPECT_EQ(outcome.out, GameHelp("game"));
}

// Every switch the parser takes has its own line in the help, spelled as it is typed.
TEST(GameHelp, ListsEverySwitchOfTheTable) {
    GameCommand command;
    AutoplaySwitches bot;
    const engine::SwitchTable table = GameSwitches(command, bot);
    const std::string help = GameHelp("game");
    // With an empty table the loop would check nothing and the test would pass.
    ASSERT_FALSE(table.Switches().empty());
    for (const engine::Switch* entry : table.Switches()) {
        // Builds the entry as the help shows it: --frames with the value N becomes "--frames N",
        // and an alias goes in front, followed by a comma.
        std::string spelling =
            entry->alias.empty() ? entry->name : entry->alias + ", " + entry->name;
        if (!entry->value.empty()) {
            spelling += " " + entry->value;
        }
        // The line break and two spaces make the match begin a help line, so a mention inside
        // another switch's description does not count.
        const std::size_t at = help.find("\n  " + spelling);
        ASSERT_NE(at, std::string::npos) << spelling;
        // The 3 skips the line break and the two spaces. Without this check a longer switch that
        // begins with the same letters would pass for this one. At the very end of the text the
        // index yields a null character, which fails the check.
        const char after = help[at + 3 + spelling.size()];
        EXPECT_TRUE(after == ' ' || after == '\n') << spelling;
    }
}

// No help line is wider than a terminal.
TEST(GameHelp, FitsInEightyColumns) {
    std::istringstream lines(GameHelp("game"));
    for (std::string line; std::getline(lines, line);) {
        // A line of 79 characters passes and one of 80 fails, which leaves the last column free.
        // The size is in bytes, so a character outside ASCII counts more than once.
        EXPECT_LE(line.size(), 79U) << line;
    }
}

// A soak writes the dump of the scene it stopped in, as other headless runs do.
TEST(GameSoak, WritesTheSceneDumpWhenItStops) {
    const Outcome outcome =
        RunGame("--headless --soak 1 --data-dir data --dump-scene dump.json && cat dump.json");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Starts at the first brace that ends its line, so anything printed ahead of the dump is
    // skipped.
    const auto start = outcome.out.find("{\n");
    ASSERT_NE(start, std::string::npos) << outcome.out;
    const auto dump = nlohmann::json::parse(outcome.out.substr(start), nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << outcome.out;
    // A dump without a frame number reads as 0 and fails here too.
    EXPECT_GT(dump.value("frame", 0), 0);
    EXPECT_FALSE(dump["objects"].empty());
}

// The README's table of the game's switches names every switch there is.
TEST(GameHelp, EverySwitchIsInTheReadme) {
    GameCommand command;
    AutoplaySwitches bot;
    const engine::SwitchTable table = GameSwitches(command, bot);
    const std::string readme = ReadAll(fs::path(PROJECT_SOURCE_DIR) / "README.md");
    for (const engine::Switch* entry : table.Switches()) {
        // Only the opening backtick is part of the search, so the README may write the value
        // inside the same code span, as in "--frames N". An unreadable README is empty text and
        // fails for every switch.
        EXPECT_NE(readme.find("`" + entry->name), std::string::npos) << entry->name;
    }
}

}  // namespace
