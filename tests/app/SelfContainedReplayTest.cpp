// Recordings that carry the state they were made in, played by the real game as another player
// would: with a data folder of their own, which the replay never reads or changes.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The whole file byte for byte, with no newline translation. A file that can't be opened gives an
// empty string, not an error, so a caller that must know the file is there has to check that
// itself.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed when the
// statement ends, before a game started next can read the file.
void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// One finished run of the game. The texts are copies, so they outlive the next run, which
// overwrites out.txt and err.txt.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A folder of its own for each test, where the game runs.
class Folder {
public:
    // The process id keeps test programs running side by side apart, and the counter does so for
    // folders within one program: process 4242 gets self-contained-4242-0, then
    // self-contained-4242-1. Process ids come round again, so whatever an earlier run left under
    // the same name is removed first.
    Folder()
        : path_(fs::temp_directory_path() /
                ("self-contained-" + std::to_string(::getpid()) + "-" + std::to_string(count_++))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // Runs also when a failed ASSERT leaves the test early, so the game's files are gone by the
    // time a failure is read; what matters of them must go into the failure message.
    ~Folder() { fs::remove_all(path_); }
    // A copy would remove the folder in its destructor while the first object still uses it.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const fs::path& Path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

    // Blocks until the game ends. The shell changes into the folder first, so relative names in
    // args, such as run.jsonl or A, land there. The args reach the shell as they are: a caller
    // must quote anything the shell would read as its own.
    Outcome Game(const std::string& args) const {
        const std::string command =
            "cd '" + path_.string() + "' && '" GAME_EXECUTABLE "' " + args + " >out.txt 2>err.txt";
        const int raw = std::system(command.c_str());
        // std::system gives a wait status, not an exit code: on Linux a game that exits with 2
        // comes back as 512, and WEXITSTATUS makes it 2 again. A shell that didn't exit normally
        // is reported as -1, which no exit code can equal.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(path_ / "out.txt"),
                ReadAll(path_ / "err.txt")};
    }

private:
    static inline int count_ = 0;
    fs::path path_;
};

// B is a player's folder with progress of its own, which a replay must leave as it is.
constexpr const char* kPlayerB = R"({"Level": 3, "InputType": 0, "Sound": 0, "Vibration": 1})";

// Expects the caller to have left played.json in the folder. The recording is put into a shell
// command, so it is a plain file name or an already quoted link. Seed 99 is none of the callers'
// seeds (11, 5 and 2), so equal dumps show that the recorded seed wins over the one given here. A
// failed ASSERT returns from this helper only, not from the test that called it.
void ExpectReplaysInBToTheSameDump(const Folder& folder, const std::string& recording) {
    fs::create_directories(folder / "B");
    WriteAll(folder / "B/prefs.json", kPlayerB);
    const Outcome replay = folder.Game("--headless --data-dir B --seed 99 --replay " + recording +
                                       " --dump-scene replayed.json");
    ASSERT_EQ(replay.status, 0) << replay.err;
    // Compared inside EXPECT_TRUE, so a mismatch prints the short message and not two whole dumps.
    EXPECT_TRUE(ReadAll(folder / "played.json") == ReadAll(folder / "replayed.json"))
        << recording << " replays to another dump";
    // Compared as text: saving the same values again in another layout would fail too.
    EXPECT_EQ(ReadAll(folder / "B/prefs.json"), kPlayerB) << "B's progress is untouched";
    EXPECT_FALSE(fs::exists(folder / "B/game.log")) << "the replay writes nothing into B";
}

TEST(SelfContainedReplay, APlayersRunReplaysInAnotherDataFolderFromItsOwnProgress) {
    const Folder folder;
    fs::create_directories(folder / "A");
    // Each setting that B also has differs here: level 37 against 3, input 1 against 0, sound on
    // against off, vibration off against on. A replay that took one of them from B would start
    // from another state.
    WriteAll(folder / "A/prefs.json",
             R"({"Level": 37, "InputType": 1, "Sound": 1, "Vibration": 0, "Tutorial": 4})");
    const Outcome played = folder.Game(
        "--headless --scene level --seed 11 --frames 400 --offline --ads-ready rewarded "
        "--window 720x1280 --data-dir A --record run.jsonl --dump-scene played.json");
    ASSERT_EQ(played.status, 0) << played.err;
    const std::string dump = ReadAll(folder / "played.json");
    // These two make sure the first run really took up A's progress; without them, equal dumps
    // could come from two runs that both ignored it.
    EXPECT_NE(dump.find("\"firstLevelInTheSession\": 37"), std::string::npos);
    EXPECT_NE(dump.find("\"inputType\": \"HOLD\""), std::string::npos);
    ExpectReplaysInBToTheSameDump(folder, "run.jsonl");
}

// The mode is used twice: as the argument of --autoplay and as part of the test's name.
struct BotRun {
    const char* mode;
    int level;
    int stage;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BotRun.
void PrintTo(const BotRun& run, std::ostream* out) {
    *out << run.mode << " level " << run.level << " stage " << run.stage;
}

class BotRecording : public ::testing::TestWithParam<BotRun> {};

// A bot's run starts on the stage it was asked for, in its mode: the replay does too.
TEST_P(BotRecording, ReplaysOnItsStageAndModeInAnotherDataFolder) {
    const Folder folder;
    const BotRun run = GetParam();
    const Outcome played =
        folder.Game(std::string("--headless --autoplay ") + run.mode + " --level " +
                    std::to_string(run.level) + " --stage " + std::to_string(run.stage) +
                    " --seed 5 --record bot.jsonl --dump-scene " + "played.json");
    ASSERT_EQ(played.status, 0) << played.err;
    // Exit status 0 alone isn't enough: the recording to be compared must be of a won stage.
    ASSERT_NE(played.out.find("\"result\":\"won\""), std::string::npos) << played.out;
    ExpectReplaysInBToTheSameDump(folder, "bot.jsonl");
}

INSTANTIATE_TEST_SUITE_P(Stages, BotRecording,
                         ::testing::Values(BotRun{"hold", 37, 2}, BotRun{"swipe", 12, 3}),
                         [](const ::testing::TestParamInfo<BotRun>& info) {
                             // Gives hold_stage_2 and swipe_stage_3. The level is not in the name,
                             // so a new case with the same mode and stage as another would clash
                             // with it.
                             return std::string(info.param.mode) + "_stage_" +
                                    std::to_string(info.param.stage);
                         });

// Another build's recording says so in one line before it starts, and plays on to the same end.
TEST(SelfContainedReplay, OfAnotherBuildSaysSoInOneLineAndPlaysOn) {
    const Folder folder;
    const Outcome played = folder.Game(
        "--headless --scene level --seed 3 --frames 90 --data-dir A --record "
        "run.jsonl --dump-scene played.json");
    ASSERT_EQ(played.status, 0) << played.err;
    std::string text = ReadAll(folder / "run.jsonl");
    // The 9 is the length of the searched text, which leaves the index on the first character of
    // the build's value. The search relies on the header having no space after the colon.
    const std::size_t build = text.find("\"build\":\"") + 9;
    // Only the value up to its closing quote is replaced, so the frames and the rest of the header
    // stay as recorded.
    text.replace(build, text.find('"', build) - build, "0.0.1");
    WriteAll(folder / "old.jsonl", text);
    const Outcome replay =
        folder.Game("--headless --data-dir B --replay old.jsonl --dump-scene replayed.json");
    ASSERT_EQ(replay.status, 0) << replay.err;
    // Only the start is compared, since this build's own name follows it.
    EXPECT_TRUE(
        replay.err.starts_with("old.jsonl: recorded by build \"0.0.1\" on \"linux\", "
                               "this is build \""))
        << replay.err;
    EXPECT_TRUE(ReadAll(folder / "played.json") == ReadAll(folder / "replayed.json"));
}

// A link holds the same run: printed by --share, it replays to the same dump as the file.
TEST(RunLink, ReplaysToTheDumpOfItsRecording) {
    const Folder folder;
    const Outcome played = folder.Game(
        "--headless --autoplay swipe --level 4 --seed 2 --record bot.jsonl "
        "--dump-scene played.json");
    ASSERT_EQ(played.status, 0) << played.err;
    const Outcome shared = folder.Game("--share bot.jsonl");
    ASSERT_EQ(shared.status, 0) << shared.err;
    ASSERT_TRUE(shared.out.starts_with("#run=") && shared.out.ends_with("\n")) << shared.out;
    // Drops the line break that the check above requires.
    const std::string link = shared.out.substr(0, shared.out.size() - 1);
    EXPECT_EQ(link.find_first_not_of(
                  "#=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    // substr(5) takes off "#run=", which is put back behind a web address: the game has to find
    // the run in a whole address, too.
    ExpectReplaysInBToTheSameDump(folder, "'https://play.example/#run=" + link.substr(5) + "'");
}

struct BrokenRun {
    const char* name;
    std::string file;  // the text of the recording, or "" for a link
    const char* link;  // the --replay, when it is a link
    const char* line;  // the start of the one line that refuses it
};

void PrintTo(const BrokenRun& run, std::ostream* out) {
    *out << run.name;
}

constexpr const char* kHeader =
    R"({"format":2,"build":"0.1","platform":"linux","seed":5,"window":[540,960],)"
    R"("windowGiven":false,"scene":"level","prefs":{"Level":9},"stage":1,"inputMode":"swipe",)"
    R"("adsReady":"scene","online":true})";

class BrokenReplay : public ::testing::TestWithParam<BrokenRun> {};

// One clear line, exit 2, no frame played, nothing written: no dump, nothing in the data folder.
TEST_P(BrokenReplay, IsRefusedWithOneLineAndNothingPlayedOrSaved) {
    const Folder folder;
    const BrokenRun run = GetParam();
    // The quotes matter: a bare word starting with # would begin a shell comment, and the $AAA in
    // one of the links would be expanded as a variable.
    std::string replay = std::string("'") + run.link + "'";
    if (!run.file.empty()) {
        WriteAll(folder / "run.jsonl", run.file);
        replay = "run.jsonl";
    }
    const Outcome outcome =
        folder.Game("--headless --data-dir D --replay " + replay + " --dump-scene dump.json");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(outcome.err.starts_with(run.line)) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_FALSE(fs::exists(folder / "dump.json"));
    // The test never makes D itself, so its mere existence would mean that the game wrote there.
    EXPECT_FALSE(fs::exists(folder / "D")) << "nothing saved";
}

const std::string kHeaderLine = std::string(kHeader) + "\n";
const std::string kFramesGoingBack =
    kHeaderLine + "{\"f\":0,\"dt\":0.016666668}\n{\"f\":10,\"k\":[2,2,0]}\n{\"f\":3}\n";

// The expected lines also fix which fault is named: future_format has no seed either, yet it is
// refused for its format. A message quotes a short link whole, but a long one by its first 40
// characters and its length. In wrong_base64 the character is counted from 1 after "#run=", so the
// $ behind H4sI is character 5.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenReplay,
    ::testing::Values(
        BrokenRun{"cut_file", "{\"format\":2,\"build\":\"0.1\"", "",
                  "run.jsonl: line 1: cut short: the last line has no line break"},
        BrokenRun{"future_format",
                  "{\"format\":3,\"build\":\"9.0\"}\n{\"f\":0,\"dt\":0.016666668}\n", "",
                  "run.jsonl: line 1: recording format 3 is newer than this build reads (2)"},
        BrokenRun{"missing_seed",
                  R"({"format":2,"build":"0.1","platform":"linux","window":[540,960],)"
                  R"("windowGiven":false,"scene":"level","prefs":{},"stage":1,)"
                  R"("inputMode":"swipe","adsReady":"scene","online":true})"
                  "\n{\"f\":0,\"dt\":0.016666668}\n",
                  "", "run.jsonl: line 1: header: no \"seed\""},
        BrokenRun{"unknown_mode",
                  R"({"format":2,"build":"0.1","platform":"linux","seed":1,"window":[540,960],)"
                  R"("windowGiven":false,"scene":"level","prefs":{},"stage":1,)"
                  R"("inputMode":"tilt","adsReady":"scene","online":true})"
                  "\n{\"f\":0,\"dt\":0.016666668}\n",
                  "", "run.jsonl: line 1: inputMode: \"tilt\" is none of swipe, hold"},
        BrokenRun{"header_without_frames", kHeaderLine, "", "run.jsonl: line 2: no frames"},
        BrokenRun{"frames_going_back", kFramesGoingBack, "",
                  "run.jsonl: line 4: frame 3 where frame 11 or a later one was due"},
        BrokenRun{"cut_link", "",
                  "#run=H4sIAAAAAAACAzWPTQ6CMBCF9xzjrRtSVIj0Am5049a4qHYwTWohtAUN4e5OSZzl937yZkHXj28"
                  "doXYCj2SdgYIsKwgMTscsMnDWpw-jQMR6LTBbb_oZ6lYfpG",
                  "the link \"#run=H4sIAAAAAAACAzWPTQ6CMBCF9xzjrRtSVIj...\" (127 bytes): the "
                  "compressed run is cut short"},
        BrokenRun{"wrong_base64", "", "#run=H4sI$AAA",
                  "the link \"#run=H4sI$AAA\": not base64url at character 5"},
        BrokenRun{"not_gzip", "", "#run=aGVsbG8gd29ybGQ",
                  "the link \"#run=aGVsbG8gd29ybGQ\": the compressed run is damaged"},
        BrokenRun{"empty_link", "", "#run=", "the link \"#run=\": the link holds no run"},
        BrokenRun{
            "link_without_header", "",
            "#run=H4sIAAAAAAACA6tWSitKzE1VsjLQUUopAVJ6BoZmYGCho1ScXJSamqdkFW1oYGGgY2hpZBCro1SQn"
            "5lXkloEFDU1AarWsTQDkkDxpNKSkvy8YiWraqWU_HKQLqBgRmpOCoRVWgCia3WUSvJLkzNSiyGi2amV"
            "hHTUcgEA3VICXaQAAAA",
            "the link \"#run=H4sIAAAAAAACA6tWSitKzE1VsjLQUUopAVJ...\" (180 bytes): line 1: "
            "no header; a link holds a whole recording"}),
    [](const ::testing::TestParamInfo<BrokenRun>& info) { return std::string(info.param.name); });

}  // namespace
