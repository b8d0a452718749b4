// The files the game keeps on a device stay bounded and survive a kill at any moment.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "TempFolder.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"
#include "platform/services/PrefsFile.hpp"

namespace engine {
namespace {

using testing::TempFolderTest;

class DeviceFilesTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        log.SetEchoToStderr(false);
    }

    static std::uintmax_t SizeOf(const std::filesystem::path& path) {
        return std::filesystem::file_size(path);
    }

    Log log;
};

TEST_F(DeviceFilesTest, TheLogRotatesAtItsLimitKeepingOnePreviousFile) {
    const auto path = Folder() / "game.log";
    ASSERT_TRUE(log.OpenFile(path, 1000));
    for (int i = 0; i < 100; ++i) {
        log.Info("entry " + std::to_string(i) + " " + std::string(40, 'x'));
    }
    const auto previous = Folder() / "game.log.1";
    EXPECT_LE(SizeOf(path), 1000U);
    EXPECT_LE(SizeOf(previous), 1000U);
    EXPECT_GT(SizeOf(previous), 900U);
    EXPECT_NE(ReadFile(path).find("[info] entry 99 "), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()),
                            std::filesystem::directory_iterator()),
              2);

    // A log reopened at start goes on counting from the size already on disk.
    Log next;
    next.SetEchoToStderr(false);
    ASSERT_TRUE(next.OpenFile(path, 1000));
    for (int i = 0; i < 30; ++i) {
        next.Info("again " + std::to_string(i) + " " + std::string(40, 'y'));
    }
    EXPECT_LE(SizeOf(path), 1000U);
    EXPECT_LE(SizeOf(previous), 1000U);
}

TEST_F(DeviceFilesTest, AnalyticsRotateAndATornLastLineIsDroppedAtStart) {
    const auto path = Folder() / "analytics.jsonl";
    const std::string whole = R"({"name":"a","time":0.0,"type":"design"})";
    WriteFile(path, whole + "\n" + R"({"name":"b","ti)");
    Analytics analytics(log);
    analytics.Initialize();
    ASSERT_TRUE(analytics.OpenFile(path, 2000));
    EXPECT_EQ(ReadFile(path), whole + "\n");
    ASSERT_EQ(log.Lines().size(), 1U);
    EXPECT_EQ(log.Lines()[0].text, "analytics file \"" + path.string() +
                                       "\": dropped a torn last line of 15 bytes, left by an "
                                       "interrupted write");

    for (int i = 0; i < 200; ++i) {
        analytics.DesignEvent("event" + std::to_string(i));
    }
    EXPECT_LE(SizeOf(path), 2000U);
    EXPECT_LE(SizeOf(Folder() / "analytics.jsonl.1"), 2000U);
    EXPECT_NE(ReadFile(path).find(R"("name":"event199")"), std::string::npos);
    EXPECT_EQ(log.Lines().size(), 1U);
}

// "game.log.1" cannot be made (a folder holds its name): the log grows past its limit with one
// warning, loses nothing, and stops at the ceiling with one error instead of starting afresh.
TEST_F(DeviceFilesTest, TheLogKeepsEveryLineWhenItsPreviousFileCannotBeMade) {
    const auto path = Folder() / "game.log";
    std::filesystem::create_directory(Folder() / "game.log.1");
    ASSERT_TRUE(log.OpenFile(path, 1000));
    for (int i = 0; i < 100; ++i) {
        log.Info("entry " + std::to_string(i) + " " + std::string(40, 'x'));
    }

    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("[info] entry 0 "), std::string::npos);
    EXPECT_NE(text.find("[info] entry 30 "), std::string::npos);
    EXPECT_LE(SizeOf(path), 4000U);
    EXPECT_FALSE(log.HasFile());
    EXPECT_TRUE(std::filesystem::is_empty(Folder() / "game.log.1"));
    std::vector<std::string> notes;
    for (const LogLine& line : log.Lines()) {
        if (line.level != LogLevel::Info) {
            notes.push_back(line.text);
        }
    }
    const std::string blocked =
        "cannot make \"" + (Folder() / "game.log.1").string() + "\": Is a directory";
    ASSERT_EQ(notes.size(), 2U);
    EXPECT_EQ(notes[0], "log file \"" + path.string() + "\" goes past its limit: " + blocked +
                            "; nothing is cut, up to 4000 bytes");
    EXPECT_NE(text.find(notes[0]), std::string::npos);
    EXPECT_EQ(notes[1], "log file \"" + path.string() +
                            "\" is at its ceiling of 4000 bytes and cannot "
                            "be rotated (" +
                            blocked + "); the log goes on without it");
}

// The analytics file is the queue of events not sent yet: when it cannot be rotated, none of it
// is cut; past its ceiling events stay in memory.
TEST_F(DeviceFilesTest, AnalyticsKeepEveryQueuedEventWhenThePreviousFileCannotBeMade) {
    const auto path = Folder() / "analytics.jsonl";
    std::filesystem::create_directory(Folder() / "analytics.jsonl.1");
    Analytics analytics(log);
    analytics.Initialize();
    ASSERT_TRUE(analytics.OpenFile(path, 2000));
    for (int i = 0; i < 200; ++i) {
        analytics.DesignEvent("event" + std::to_string(i));
    }

    const std::string text = ReadFile(path);
    EXPECT_NE(text.find(R"("name":"event0")"), std::string::npos);
    EXPECT_LE(SizeOf(path), 8000U);
    EXPECT_GT(SizeOf(path), 7000U);
    EXPECT_EQ(analytics.Events().back().name, "event199");
    ASSERT_EQ(log.Lines().size(), 2U);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find("goes past its limit"), std::string::npos);
    EXPECT_NE(log.Lines()[0].text.find("no event is dropped"), std::string::npos);
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[1].text.find("further events are only kept in memory"),
              std::string::npos);
}

// A FIFO in place of the log or the analytics file would hold the game until something read it.
TEST_F(DeviceFilesTest, AFifoInPlaceOfTheLogOrTheAnalyticsFileIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo((Folder() / "game.log").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((Folder() / "analytics.jsonl").c_str(), 0644), 0);
    ::alarm(10);
    Analytics analytics(log);
    EXPECT_FALSE(log.OpenFile(Folder() / "game.log"));
    EXPECT_FALSE(analytics.OpenFile(Folder() / "analytics.jsonl"));
    ::alarm(0);
    ASSERT_EQ(log.Lines().size(), 2U);
    EXPECT_EQ(log.Lines()[0].text, "cannot open log file \"" + (Folder() / "game.log").string() +
                                       "\": a FIFO (named pipe), not a regular file");
    EXPECT_EQ(log.Lines()[1].text, "cannot open analytics file \"" +
                                       (Folder() / "analytics.jsonl").string() +
                                       "\": a FIFO (named pipe), not a regular file");
}

TEST_F(DeviceFilesTest, AStaleTemporaryPrefsFileIsRemovedAtStart) {
    WriteFile(Folder() / "prefs.json", "{\"Level\": 4}\n");
    WriteFile(Folder() / "prefs.json.tmp", "{\"Level\": 5");
    Prefs prefs(log, Folder());
    EXPECT_EQ(prefs.GetInt("Level", 0), 4);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "prefs.json.tmp"));
    ASSERT_EQ(log.Lines().size(), 1U);
    EXPECT_EQ(log.Lines()[0].text, "removed \"" + (Folder() / "prefs.json.tmp").string() +
                                       "\", left by an interrupted save");
}

// A child counts a preference up as fast as it can and is killed at a random moment, again and
// again. Every time the file parses and holds a value at least as high as the last one seen:
// the old value or a newer one, never a torn file or a lost save. The random moment is counted
// from the child's first save, so a slow start (a loaded machine, the sanitizers) cannot turn
// the kills into kills before any save.
TEST_F(DeviceFilesTest, PrefsSurviveSigkillAtRandomMoments) {
    constexpr int kKills = 300;
    std::mt19937 random(13);
    std::uniform_int_distribution<int> pause(0, 12000);
    int lastSeen = 0;
    int grew = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int firstSaveDone[2];
        ASSERT_EQ(::pipe(firstSaveDone), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(firstSaveDone[0]);
            Log quiet;
            quiet.SetEchoToStderr(false);
            Prefs prefs(quiet, Folder());
            for (int value = prefs.GetInt("Counter", 0) + 1;; ++value) {
                prefs.SetInt("Counter", value);
                if (firstSaveDone[1] >= 0) {
                    const char done = 1;
                    (void)!::write(firstSaveDone[1], &done, 1);
                    ::close(firstSaveDone[1]);
                    firstSaveDone[1] = -1;
                }
            }
        }
        ::close(firstSaveDone[1]);
        char done = 0;
        ASSERT_EQ(::read(firstSaveDone[0], &done, 1), 1) << "the child died before its first save";
        ::close(firstSaveDone[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const auto path = Folder() / "prefs.json";
        if (!std::filesystem::exists(path)) {
            ASSERT_EQ(lastSeen, 0) << "the file vanished after kill " << kill;
            continue;
        }
        const PrefsParseResult parsed = ParsePrefs(ReadFile(path));
        ASSERT_TRUE(parsed.ok) << "kill " << kill << ": " << parsed.fault;
        const int value = parsed.values.at("Counter");
        ASSERT_GE(value, lastSeen) << "kill " << kill << " lost a save";
        grew += value > lastSeen ? 1 : 0;
        lastSeen = value;
    }
    RecordProperty("kills", kKills);
    RecordProperty("killsAfterANewSave", grew);
    RecordProperty("lastValue", lastSeen);
    EXPECT_GT(grew, kKills / 10);

    Prefs survivor(log, Folder());
    EXPECT_EQ(survivor.GetInt("Counter", 0), lastSeen);
    for (const LogLine& line : log.Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
        EXPECT_EQ(line.text.find("corrupt"), std::string::npos) << line.text;
    }
}

}  // namespace
}  // namespace engine
