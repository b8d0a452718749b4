// Recorded sessions replayed by the real game, each to the scene dump it gave when it was
// recorded, byte for byte: a change meant to keep the game's behaviour proves it here. After a
// change that is meant to alter what the game does, run this test with REWRITE_REPLAY_DUMPS=1 to
// write the dumps anew, and read their diff before committing it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Every recording plays on the same seed; a recording's NAME.prefs.json, where there is one, is
// the progress and settings the player had before the first frame.
constexpr const char* kSeed = "7";

struct Replay {
    const char* name;
    const char* plays;
};

void PrintTo(const Replay& replay, std::ostream* out) {
    *out << replay.name;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Empty when both dumps are the same; else the first line where they part, with the object it
// belongs to (an object's "path" follows its components).
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    if (expected == actual) {
        return "";
    }
    const std::vector<std::string> want = Lines(expected);
    const std::vector<std::string> got = Lines(actual);
    std::size_t line = 0;
    while (line < want.size() && line < got.size() && want[line] == got[line]) {
        ++line;
    }
    const auto quoted = [line](const std::vector<std::string>& lines) {
        return line < lines.size() ? "\"" + lines[line] + "\"" : std::string("the end of the dump");
    };
    std::string object;
    for (std::size_t next = line; next < want.size() && object.empty(); ++next) {
        if (want[next].find("\"path\": ") != std::string::npos) {
            std::string path = want[next].substr(want[next].find('"'));
            if (path.ends_with(',')) {
                path.pop_back();
            }
            object = ", in the object with " + path;
        }
    }
    return "line " + std::to_string(line + 1) + object + ": expected " + quoted(want) + ", got " +
           quoted(got);
}

class ReplayEquivalence : public ::testing::TestWithParam<Replay> {};

TEST_P(ReplayEquivalence, GivesTheRecordedSceneDump) {
    const std::string name = GetParam().name;
    const fs::path replays = REPLAYS_DIR;
    const fs::path folder = fs::temp_directory_path() /
                            ("replay-equivalence-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    if (fs::exists(replays / (name + ".prefs.json"))) {
        fs::copy_file(replays / (name + ".prefs.json"), folder / "data" / "prefs.json");
    }
    const fs::path dump = folder / "dump.json";
    const std::string command = "'" GAME_EXECUTABLE "' --headless --seed " + std::string(kSeed) +
                                " --data-dir '" + (folder / "data").string() + "' --replay '" +
                                (replays / (name + ".jsonl")).string() + "' --dump-scene '" +
                                dump.string() + "' >'" + (folder / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << name << ": the game failed on the replay:\n"
                         << ReadAll(folder / "out.txt");
    const fs::path expected = replays / (name + ".dump.json");
    if (std::getenv("REWRITE_REPLAY_DUMPS") != nullptr) {
        fs::copy_file(dump, expected, fs::copy_options::overwrite_existing);
    }
    const std::string difference = FirstDifference(ReadAll(expected), ReadAll(dump));
    EXPECT_TRUE(difference.empty())
        << name << " (" << GetParam().plays
        << ") no longer replays to its recorded scene dump: " << difference;
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Recorded, ReplayEquivalence,
    ::testing::Values(
        Replay{"swipe-three-wins-raise-the-level",
               "swipe, new player: Play on the menu, three stages won, the level rises"},
        Replay{"swipe-death-continue-win",
               "swipe, level 12: a death past half of the road, continue after the rewarded ad, "
               "the runner in the pan under the salute and the win screen"},
        Replay{"swipe-three-deaths-then-skip",
               "swipe, level 12: three deaths, each replayed from the lose screen, then the skip "
               "button and its ad"},
        Replay{"hold-picked-on-the-menu-two-wins",
               "hold picked in the menu's list, two stages won holding and letting go"},
        Replay{"hold-death-continue",
               "hold, level 12: a death past half of the road, continue, the runner alive again "
               "and running on under the held key"},
        Replay{"hold-options-death-restart-back-to-menu",
               "hold, level 12: the options panel switches the sound, a death, replay from the "
               "lose screen, Escape back to the menu"}),
    [](const ::testing::TestParamInfo<Replay>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            if (c == '-') {
                c = '_';
            }
        }
        return name;
    });

}  // namespace
