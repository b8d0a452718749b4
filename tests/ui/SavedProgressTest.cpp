/*
 * Checks what happens to saved progress when the preference file holds odd content, and when two
 * games share it. The first part is a table: each case writes its own prefs.json, starts the menu
 * on that folder, forces a save by choosing an input mode, then compares the level label, the
 * file's exact bytes and the logged warnings and errors. The second part forks two child processes
 * that each run a game on one folder. The test gives them turns through pipes, and after each
 * answer it parses the file to see that neither game undid the other's work.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "PlayedLevel.hpp"
#include "ScenePlay.hpp"
#include "TestGame.hpp"
#include "platform/core/Engine.hpp"
#include "platform/services/Prefs.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Text.hpp"
#include "ui/LevelMenu.hpp"

namespace {

using testing_support::FindComponent;
using testing_support::TempFolder;
using testing_support::TestGame;

// Binary mode keeps each byte as stored, so a comparison also covers spacing and the final
// newline. A file that cannot be opened comes back as an empty string.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, destroyed at the end of the statement. That flushes and closes the
// file before a game is started on it.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Uses EXPECT_TRUE because GoogleTest's ASSERT macros need a function that returns void. A failed
// start is therefore recorded, and the game is still stepped and returned.
std::unique_ptr<TestGame> LaunchMenu(const std::filesystem::path& data) {
    engine::RuntimeConfig config;
    config.dataDir = data;
    auto game = std::make_unique<TestGame>(testing_support::ShippedAssets(), config);
    EXPECT_TRUE(game->Start());
    game->Step(2);
    return game;
}

// Picks "Hold" on the menu the way a player does, which saves the preferences.
void ChooseHold(TestGame& game) {
    testing_support::TapObject(game, "Canvas/InputMode");
    auto* dropdown = FindComponent<engine::Dropdown>(game, "Canvas/InputMode");
    ASSERT_TRUE(dropdown->IsOpen());
    // Options count from zero, so index 1 is the second row. The tap lands in its middle: the
    // row's position plus half its size.
    const engine::PixelRect row = dropdown->OptionRect(1);
    testing_support::Tap(game, row.position + row.size * 0.5F);
}

// What the keys the menu writes itself add to a file that lacked them.
const std::string kMenuKeys = "\"InputType\":1,";
// The analytics switch, on by default, leads every file the game saves.
const std::string kFreshHead = "{\"Analytics\":1,";
// The pieces are cut where the game's sorted keys fall: Analytics, InputType, Level, Sound, Stage,
// Vibration. A case puts its own keys between them in that order, so "Later" and "Less" go before
// "Level".
const std::string kFreshTail = "\"Sound\":0,\"Stage\":1,\"Vibration\":1}\n";

// One row of the table: the file before the launch, and what must be seen after it. The label
// doubles as the test's name, so it must be unique and hold only letters, digits or underscores.
struct OddFile {
    const char* label;
    std::string text;
    std::string levelShown;
    std::string fileAfterSave;       // empty: the file as it was
    std::vector<std::string> lines;  // parts of the warning and error lines, in order
};

// GoogleTest finds this overload by the argument's type and prints the label instead of the
// struct's raw bytes.
void PrintTo(const OddFile& value, std::ostream* out) {
    *out << value.label;
}

class SavedProgressOddFile : public ::testing::TestWithParam<OddFile> {};

TEST_P(SavedProgressOddFile, ShowsTheLevelItCanReadAndKeepsWhatItCannot) {
    const OddFile& odd = GetParam();
    // Declared before the game, so it is destroyed after it and the folder object outlives the
    // running game.
    const TempFolder data;
    const std::filesystem::path file = data.Path() / "prefs.json";
    WriteText(file, odd.text);

    auto game = LaunchMenu(data.Path());
    // Copied before the save, so the label checked is the one produced by reading the odd file,
    // not by anything the save changed.
    const std::string shown = FindComponent<engine::Text>(*game, "Canvas/LevelReached")->text;
    ChooseHold(*game);
    game->Step(2);

    EXPECT_EQ(shown, odd.levelShown);
    EXPECT_EQ(ReadText(file), odd.fileAfterSave.empty() ? odd.text : odd.fileAfterSave);
    // Warnings come first and errors after them, whatever order they were logged in. A case that
    // expects both must list them that way.
    std::vector<std::string> lines = game->LogTexts(engine::LogLevel::Warning);
    for (const std::string& error : game->LogTexts(engine::LogLevel::Error)) {
        lines.push_back(error);
    }
    // Fatal on purpose: the loop below indexes both lists with one counter, so their lengths must
    // match first.
    ASSERT_EQ(lines.size(), odd.lines.size()) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find(odd.lines[i]), std::string::npos) << lines[i];
    }
}

// Builds a file of exactly the read limit by padding "Note" with as many letters as head and tail
// leave over. It can still be read, but a save would add the Analytics and InputType entries, 14
// bytes each, and pass the limit. One more space already makes it unreadable.
std::string NearTheLimit() {
    const std::string head = "{\"Level\":5,\"Sound\":1,\"Stage\":1,\"Vibration\":0,\"Note\":\"";
    const std::string tail = "\"}\n";
    return head + std::string(engine::Prefs::kReadLimit.bytes - head.size() - tail.size(), 'n') +
           tail;
}

// The cases separate reading a value from keeping it. A number above the range is read as
// 2147483647 but its text stays: 2147483648, one too large, is saved unchanged. A level of the
// wrong type, a fraction or a level below 1 is replaced by 1. Unknown keys keep their text, down
// to the space inside "Obj", and only move into sorted order. -1e30 gives two warnings, first for
// the range and then for being below 1.
INSTANTIATE_TEST_SUITE_P(
    Files, SavedProgressOddFile,
    ::testing::Values(
        OddFile{"UnknownKeysOfEveryKind",
                "{\"Level\":7,\"Obj\":{\"a\": [1, {\"b\":\"}\"}]},\"Arr\":[1,\"x\"],\"Str\":\"s\","
                "\"T\":true,\"F\":false,\"N\":null,\"Frac\":2.5,"
                "\"Big\":123456789012345678901234567890,\"Sound\":1,\"Vibration\":0}",
                "LEVEL 7",
                kFreshHead +
                    "\"Arr\":[1,\"x\"],\"Big\":123456789012345678901234567890,\"F\":false,"
                    "\"Frac\":2.5," +
                    kMenuKeys +
                    "\"Level\":7,\"N\":null,"
                    "\"Obj\":{\"a\": [1, {\"b\":\"}\"}]},\"Sound\":1,\"Stage\":1,\"Str\":\"s\","
                    "\"T\":true,\"Vibration\":0}\n",
                {}},
        OddFile{
            "NumbersBeyondADouble",
            "{\"Level\": 4, \"Later\": 1e400, \"Less\": -2E999}",
            "LEVEL 4",
            kFreshHead + kMenuKeys + "\"Later\":1e400,\"Less\":-2E999,\"Level\":4," + kFreshTail,
            {}},
        OddFile{"LevelBeyondADouble",
                "{\"Level\": 1e400}",
                "LEVEL 2147483647",
                kFreshHead + kMenuKeys + "\"Level\":1e400," + kFreshTail,
                {"value of \"Level\" (1e400) is above the 32-bit integer range; read as "
                 "2147483647"}},
        OddFile{"LevelAsAWholeDecimal",
                "{\"Level\": 7.0}",
                "LEVEL 7",
                kFreshHead + kMenuKeys + "\"Level\":7.0," + kFreshTail,
                {}},
        OddFile{"LevelAsAString",
                "{\"Level\": \"12\"}",
                "LEVEL 1",
                kFreshHead + kMenuKeys + "\"Level\":1," + kFreshTail,
                {"value of \"Level\" is a string (\"12\"), not an integer; this build reads it as "
                 "not set"}},
        OddFile{"LevelAsAnObject",
                "{\"Level\": {\"reached\": 12}}",
                "LEVEL 1",
                kFreshHead + kMenuKeys + "\"Level\":1," + kFreshTail,
                {"value of \"Level\" is an object, not an integer"}},
        OddFile{"LevelAsAFraction",
                "{\"Level\": 1.5}",
                "LEVEL 1",
                kFreshHead + kMenuKeys + "\"Level\":1," + kFreshTail,
                {"value of \"Level\" is a fraction (1.5), not an integer"}},
        OddFile{"SoundAsABoolean",
                "{\"Level\": 4, \"Sound\": true}",
                "LEVEL 4",
                kFreshHead + kMenuKeys + "\"Level\":4," + kFreshTail,
                {"value of \"Sound\" is a boolean, not an integer"}},
        OddFile{"DuplicateKeys",
                "{\"Level\": 3, \"Level\": 9}",
                "LEVEL 9",
                kFreshHead + kMenuKeys + "\"Level\":9," + kFreshTail,
                {"gives \"Level\" more than once; the last value counts"}},
        OddFile{"NegativeLevel",
                "{\"Level\": -5}",
                "LEVEL 1",
                kFreshHead + kMenuKeys + "\"Level\":1," + kFreshTail,
                {"stored level -5 is below 1; the game goes on from level 1"}},
        OddFile{"LevelZero",
                "{\"Level\": 0}",
                "LEVEL 1",
                kFreshHead + kMenuKeys + "\"Level\":1," + kFreshTail,
                {"stored level 0 is below 1; the game goes on from level 1"}},
        OddFile{"LargestLevel",
                "{\"Level\": 2147483647}",
                "LEVEL 2147483647",
                kFreshHead + kMenuKeys + "\"Level\":2147483647," + kFreshTail,
                {}},
        OddFile{"LevelAboveTheRange",
                "{\"Level\": 2147483648}",
                "LEVEL 2147483647",
                kFreshHead + kMenuKeys + "\"Level\":2147483648," + kFreshTail,
                {"value of \"Level\" (2147483648) is above the 32-bit integer range; read as "
                 "2147483647"}},
        OddFile{"LevelFarAboveTheRange",
                "{\"Level\": 99999999999999999999999}",
                "LEVEL 2147483647",
                kFreshHead + kMenuKeys + "\"Level\":99999999999999999999999," + kFreshTail,
                {"(99999999999999999999999) is above the 32-bit integer range"}},
        OddFile{"LevelFarBelowTheRange",
                "{\"Level\": -1e30}",
                "LEVEL 1",
                kFreshHead + kMenuKeys + "\"Level\":1," + kFreshTail,
                {"(-1e30) is below the 32-bit integer range; read as -2147483648",
                 "stored level -2147483648 is below 1"}},
        OddFile{"NotJson",
                "Level=7",
                "LEVEL 1",
                kFreshHead + kMenuKeys + "\"Level\":1," + kFreshTail,
                {"is corrupt (malformed JSON"}},
        OddFile{"ASaveWouldPassTheLimit",
                NearTheLimit(),
                "LEVEL 5",
                "",
                {"over 1 MiB, the limit for a preference file); the previous file is kept"}},
        OddFile{"OverTheLimit",
                NearTheLimit() + " ",
                "LEVEL 1",
                "",
                {"cannot be read (over 1 MiB, the limit for a preference file); left as it is"}}),
    [](const ::testing::TestParamInfo<OddFile>& info) { return info.param.label; });

}  // namespace

namespace {

// One game process on a shared data folder, run in a forked child and told by a pipe when to
// play: each turn it wins its number of whole levels and flips its own setting, then answers with
// the level it reached, its setting and how many error lines it has logged.
class GameProcess {
public:
    // Crosses the pipe as raw bytes, which works because both ends are forks of one program and
    // the fields are plain ints. A pointer or string member would mean nothing in the other
    // process.
    struct Turn {
        int level = 0;
        int setting = 0;
        int errors = 0;
    };

    // Objects must be destroyed in the reverse order of their making, as locals are. A later child
    // inherits the parent's write end of an earlier child's orders pipe, so the earlier child sees
    // no end of input until the later one has exited.
    GameProcess(const std::filesystem::path& data, const char* setting, int levelsPerTurn) {
        int orders[2];
        int answers[2];
        EXPECT_EQ(::pipe(orders), 0);
        EXPECT_EQ(::pipe(answers), 0);
        pid_ = ::fork();
        // The child leaves through _exit, so it never returns into the test body and runs none of
        // the exit handlers inherited from the test program.
        if (pid_ == 0) {
            ::close(orders[1]);
            ::close(answers[0]);
            ::_exit(Serve(data, setting, levelsPerTurn, orders[0], answers[1]));
        }
        ::close(orders[0]);
        ::close(answers[1]);
        // The parent keeps only the end it writes orders to and the end it reads answers from.
        // With its copy of the answers' write end closed, a child that exits shows up as end of
        // file instead of a read that blocks forever.
        orders_ = orders[1];
        answers_ = answers[0];
    }

    // Closing the orders pipe is the signal to stop: the child's read returns 0 and its loop ends.
    // Waiting before closing would block both sides forever.
    ~GameProcess() {
        ::close(orders_);
        ::close(answers_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

    // Blocks until the process has played its turn; a zero level when it failed.
    Turn Play() {
        const char go = 1;
        Turn turn;
        // One byte orders one turn. A short or failed read, including the 0 bytes left by a child
        // that has exited, becomes the default Turn with level 0.
        if (::write(orders_, &go, 1) != 1 || ::read(answers_, &turn, sizeof turn) != sizeof turn) {
            return {};
        }
        return turn;
    }

private:
    // The child's whole life, from launch to exit code. Failed expectations in here are counted in
    // the child only; the parent learns of trouble through a missing answer or the error count.
    static int Serve(const std::filesystem::path& data, const char* setting, int levelsPerTurn,
                     int orders, int answers) {
        auto game = LaunchMenu(data);
        // No interstitial stops the play between levels.
        game->SetAdsReady(false, false);
        testing_support::TapObject(*game, "Canvas/Play");
        if (!game->StepUntil([&] { return game->engine().FindFirst<ui::LevelMenu>() != nullptr; },
                             120)) {
            return 1;
        }
        game->Step(3);
        char go = 0;
        while (::read(orders, &go, 1) == 1) {
            // A level has three stages, so two levels per turn means six wins and one level means
            // three.
            for (int stage = 0; stage < 3 * levelsPerTurn; ++stage) {
                testing_support::WinStage(*game);
                if (!testing_support::AwaitNextLevelScene(*game)) {
                    return 1;
                }
            }
            // Looked up anew in each turn, after the wins, because the level scene it belongs to
            // is replaced along the way.
            ui::LevelMenu* options = game->engine().FindFirst<ui::LevelMenu>();
            // Comparing through string_view tests the characters; comparing the two char pointers
            // would test addresses.
            std::string_view(setting) == "Sound" ? options->SoundSwitch()
                                                 : options->VibrationSwitch();
            // The error count runs from the launch, not from the start of the turn, so one error
            // makes this turn and each later one fail.
            const Turn turn{game->prefs().GetInt("Level", 0), game->prefs().GetInt(setting, -1),
                            static_cast<int>(game->LogTexts(engine::LogLevel::Error).size())};
            if (::write(answers, &turn, sizeof turn) != sizeof turn) {
                return 1;
            }
        }
        return 0;
    }

    pid_t pid_ = -1;
    int orders_ = -1;
    int answers_ = -1;
};

// Two games on one folder take turns, each going on from its own picture of the preferences, one
// faster than the other: after every turn the file holds the highest level either reached (the
// slower one's saves never lower it) and each one's last setting.
TEST(SavedProgress, TwoGamesOnOneFolderKeepEachOthersProgressAndSettings) {
    const TempFolder data;
    constexpr int kRounds = 20;
    GameProcess sound(data.Path(), "Sound", 2);
    GameProcess vibration(data.Path(), "Vibration", 1);
    int highest = 0;
    // The options' defaults, written when each game starts.
    int lastSound = 0;
    // Must match the game's default, since the first check of "Vibration" comes after the sound
    // game's turn, before the vibration game has flipped anything.
    int lastVibration = 1;
    for (int round = 0; round < kRounds; ++round) {
        for (GameProcess* game : {&sound, &vibration}) {
            const GameProcess::Turn turn = game->Play();
            // Ends the test at the first failed turn, so a process that has stopped is not sent
            // another order.
            ASSERT_GT(turn.level, 0) << "round " << round << ": the game process failed";
            EXPECT_EQ(turn.errors, 0) << "round " << round;
            // Raised before the file is checked and never lowered. After ten rounds the faster
            // game has gone from level 1 to 21 while the slower has gained only ten, and the file
            // must still say 21 after the slower one's turn.
            highest = std::max(highest, turn.level);
            (game == &sound ? lastSound : lastVibration) = turn.setting;
            const auto file = nlohmann::json::parse(ReadText(data.Path() / "prefs.json"));
            // A missing key reads as 0 here, which cannot equal the highest level, already known
            // to be above 0.
            EXPECT_EQ(file.value("Level", 0), highest) << "round " << round;
            EXPECT_EQ(file.value("Sound", -1), lastSound) << "round " << round;
            EXPECT_EQ(file.value("Vibration", -1), lastVibration) << "round " << round;
        }
    }
    // The faster game starts at level 1 and wins two levels in each of 20 rounds: 1 + 2 * 20 = 41.
    EXPECT_EQ(highest, 1 + 2 * kRounds);
    ::testing::Test::RecordProperty("rounds", kRounds);
    ::testing::Test::RecordProperty("highestLevel", highest);
}

}  // namespace
