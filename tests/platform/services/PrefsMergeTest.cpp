/*
 * Opens several preference stores on one prefs.json, within a process and across forked ones, and
 * checks how their saves combine, fail and clean up. A change is written during the call that
 * makes it, so the file can be compared after single calls; if that save fails, the change stays
 * pending for a later one. Saves are made to fail by a directory put where the temporary file
 * would go, or by a file size limit. Forked children answer through their exit code, since a
 * failed expectation in a child would not reach the parent's results.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "TempFolder.hpp"
#include "platform/services/FileIo.hpp"
#include "platform/services/Prefs.hpp"

namespace engine {
namespace {

using testing::TempFolderTest;

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Two logs, one per store, so that a test can tell which instance said what.
class PrefsMergeTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        first.SetEchoToStderr(false);
        second.SetEchoToStderr(false);
    }

    // Reads the file anew on each call, and a malformed file throws, which fails the test.
    nlohmann::json OnDisk() const { return nlohmann::json::parse(ReadFile(PrefsPath())); }
    std::filesystem::path PrefsPath() const { return Folder() / "prefs.json"; }

    Log first;
    Log second;
};

TEST_F(PrefsMergeTest, ASecondInstanceSaysSoAndNeitherUndoesTheOthersChanges) {
    // The order matters: the store opened first holds the folder, and the notice goes to the log
    // of the second.
    Prefs a(first, Folder());
    Prefs b(second, Folder());
    ASSERT_EQ(second.Lines().size(), 1u);
    EXPECT_EQ(second.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(second.Lines()[0].text, "another instance of the game holds the data folder " +
                                          QuotedPath(Folder()) +
                                          "; its saves and this one's are merged key by key");
    EXPECT_TRUE(first.Lines().empty());
    a.KeepHighest("Level");
    b.KeepHighest("Level");

    a.SetInt("Level", 16);
    b.SetInt("InputType", 1);
    // Saving InputType through b leaves the 16 that a has just written, although b loaded its
    // values before that.
    EXPECT_EQ(OnDisk(), nlohmann::json({{"InputType", 1}, {"Level", 16}}));
    EXPECT_EQ(b.GetInt("Level"), 16) << "a key this instance never set follows the file";

    // The save keeps the higher of 16 and 6 in the file, while b itself goes on answering 6.
    b.SetInt("Level", 6);
    EXPECT_EQ(OnDisk()["Level"], 16) << "the level reached never goes down";
    EXPECT_EQ(b.GetInt("Level"), 6) << "the instance plays on from its own level";

    b.ResetInt("Level", 2);
    EXPECT_EQ(OnDisk()["Level"], 2) << "only the reset lowers it";

    // Only a's changed keys are merged in. Were its whole state written, its own Level of 16 would
    // beat the 2 in the file and undo the reset.
    a.SetInt("Sound", 1);
    a.DeleteKey("InputType");
    EXPECT_EQ(OnDisk(), nlohmann::json({{"Level", 2}, {"Sound", 1}}));
    EXPECT_EQ(a.GetInt("Level"), 16);
    // b once set InputType, but that change was saved long ago and is no longer pending, so the
    // flush does not bring the deleted key back.
    b.Flush();
    EXPECT_EQ(OnDisk(), nlohmann::json({{"Level", 2}, {"Sound", 1}}));
}

// A change that waited for a failed save is older than another instance's change of the same
// key saved meanwhile, which therefore stays; its other changes still land.
TEST_F(PrefsMergeTest, TheNewerChangeOfAKeyWinsOverOneThatWaitedForAFailedSave) {
    Prefs a(first, Folder());
    Prefs b(second, Folder());
    const std::filesystem::path obstacle = UniqueTemporaryPathFor(PrefsPath());
    // A save cannot open its temporary file while a directory has that name, so both of a's
    // changes stay pending.
    std::filesystem::create_directory(obstacle);
    a.SetInt("Sound", 1);
    a.SetInt("Vibration", 0);
    ASSERT_TRUE(a.HasUnsavedChanges());
    std::filesystem::remove(obstacle);
    // File times move in steps of a clock tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));

    b.SetInt("Sound", 0);
    a.Flush();

    EXPECT_FALSE(a.HasUnsavedChanges());
    // Sound stays at b's newer 0, and Vibration, which b never touched, comes from a's pending
    // change.
    EXPECT_EQ(OnDisk(), nlohmann::json({{"Sound", 0}, {"Vibration", 0}}));
}

TEST_F(PrefsMergeTest, AFailingSaveIsOneLineAndItsCountAtQuit) {
    Prefs prefs(first, Folder());
    std::filesystem::create_directory(UniqueTemporaryPathFor(PrefsPath()));
    // The obstacle stays in place, so all six saves fail, but only the first is logged at once.
    for (int level = 1; level <= 6; ++level) {
        prefs.SetInt("Level", level);
    }
    ASSERT_EQ(first.Lines().size(), 1u);
    EXPECT_TRUE(Contains(first.Lines()[0].text, "preferences not saved to"))
        << first.Lines()[0].text;

    prefs.ReportFailedSaves();

    ASSERT_EQ(first.Lines().size(), 2u);
    EXPECT_EQ(first.Lines()[1].level, LogLevel::Error);
    EXPECT_TRUE(Contains(first.Lines()[1].text, "preferences: 6 saves failed this session ("))
        << first.Lines()[1].text;
    EXPECT_TRUE(Contains(first.Lines()[1].text, "Is a directory")) << first.Lines()[1].text;
    // Failed saves do not roll back the value in memory.
    EXPECT_EQ(prefs.GetInt("Level"), 6);
}

// ulimit -f: the write meets EFBIG instead of the signal that would end the process, and the
// save fails like one on a full disk, the previous file kept.
TEST_F(PrefsMergeTest, AFileSizeLimitIsAFailedSaveNotTheEndOfTheProcess) {
    {
        // The scope closes this store before the fork. Were it still open, the child's store could
        // log the notice about another instance, and the child expects exactly one line.
        Prefs prefs(first, Folder());
        prefs.SetInt("Level", 3);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TreatFileSizeLimitAsWriteError();
        // Sixteen bytes leave room for the existing file, which is 12 bytes long, but not for the
        // new key, whose name alone has 40 characters. The limit is set in the child only.
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Log log;
        log.SetEchoToStderr(false);
        Prefs prefs(log, Folder());
        prefs.SetInt("ALongKeyThatMakesTheFilePassSixteenBytes", 4);
        // The outcome is folded into the exit code. Leaving through _exit also keeps the child
        // from running on into the rest of the test program.
        const bool ok = prefs.HasUnsavedChanges() && log.Lines().size() == 1 &&
                        Contains(log.Lines()[0].text, "File too large");
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // A failed save must leave the earlier content untouched, byte for byte.
    EXPECT_EQ(ReadFile(PrefsPath()), "{\"Level\":3}\n");
}

TEST_F(PrefsMergeTest, TemporaryFilesLeftByAnyProcessAreRemovedAtStart) {
    WriteFile(PrefsPath(), "{\"Level\": 4}");
    WriteFile(Folder() / "prefs.json.tmp.4242", "{\"Lev");
    WriteFile(Folder() / "prefs.json.tmp.7", "{");
    // Only a numeric suffix marks a leftover: 4242 and 7 go, with one log line for each, and
    // "notes" stays.
    WriteFile(Folder() / "prefs.json.tmp.notes", "kept");

    Prefs prefs(first, Folder());

    EXPECT_EQ(prefs.GetInt("Level"), 4);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "prefs.json.tmp.4242"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "prefs.json.tmp.7"));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "prefs.json.tmp.notes"));
    EXPECT_EQ(first.Lines().size(), 2u);
}

// Two processes save as fast as they can at the same time, each its own counter and both the
// level: under the lock no save is lost and none fails.
TEST_F(PrefsMergeTest, ConcurrentSavesOfTwoProcessesAreAllKept) {
    constexpr int kSaves = 300;
    pid_t children[2];
    for (int n = 0; n < 2; ++n) {
        // Both children are started before either is waited for, so that their saves overlap.
        children[n] = ::fork();
        ASSERT_GE(children[n], 0);
        if (children[n] == 0) {
            Log log;
            log.SetEchoToStderr(false);
            Prefs prefs(log, Folder());
            prefs.KeepHighest("Level");
            const std::string counter = "Counter" + std::to_string(n);
            for (int value = 1; value <= kSaves; ++value) {
                prefs.SetInt(counter, value);
                // Child 0 writes the even levels 2 to 600 and child 1 the odd ones 3 to 601.
                // Whichever finishes last, the file must end at 601, because a late 600 may not
                // lower it.
                prefs.SetInt("Level", value * 2 + n);
            }
            bool ok = !prefs.HasUnsavedChanges();
            for (const LogLine& line : log.Lines()) {
                // Info lines are allowed because a child may find the other holding the folder and
                // say so. A warning or an error means that a save went wrong.
                ok = ok && line.level == LogLevel::Info;
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Each counter is written by one child only, so a save that overwrote the other's work would
    // show as a missing or lower counter.
    EXPECT_EQ(
        OnDisk(),
        nlohmann::json({{"Counter0", kSaves}, {"Counter1", kSaves}, {"Level", kSaves * 2 + 1}}));
}

}  // namespace
}  // namespace engine
