/*
 * Sends entries through a log and checks what becomes of them in memory, in the file, in the
 * record of recent lines and on stderr. Memory keeps the text exactly as passed, while the other
 * three get a line tagged with the level, its line breaks escaped. The file is read back while the
 * log still has it open, so a line must have left the log's own buffers by the time the call
 * returns. A file that fails becomes an error entry, and logging goes on in memory.
 */
#include "platform/services/Log.hpp"

#include <algorithm>
#include <string>

#include "TempFolder.hpp"

namespace engine {
namespace {

using testing::TempFolderTest;

class LogTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        log.SetEchoToStderr(false);
    }

    Log log;
};

TEST_F(LogTest, CapturesEachEntryWithItsLevelAndExactText) {
    log.Info("Level 3 loaded");
    // Text outside ASCII has to come back byte for byte.
    log.Warning("Неверное количество координат у фигуры");
    log.Error("File does not exists");

    const std::vector<LogLine> expected = {
        {LogLevel::Info, "Level 3 loaded"},
        {LogLevel::Warning, "Неверное количество координат у фигуры"},
        {LogLevel::Error, "File does not exists"},
    };
    EXPECT_EQ(log.Lines(), expected);

    log.Clear();
    EXPECT_TRUE(log.Lines().empty());
}

// Debug lines are kept for whoever reads the log in memory, but reach the file only when asked.
TEST_F(LogTest, DebugLinesStayOutOfTheFileUnlessAskedFor) {
    const auto path = Folder() / "game.log";
    ASSERT_TRUE(log.OpenFile(path));

    log.Debug("CreateGrid");
    log.Info("Level 3 loaded");
    // The switch is not retroactive: "CreateGrid", logged before it, stays out of the file, and
    // "Down", logged after it, gets in.
    log.SetWriteDebug(true);
    log.Debug("Down");

    const std::vector<LogLine> expected = {
        {LogLevel::Debug, "CreateGrid"},
        {LogLevel::Info, "Level 3 loaded"},
        {LogLevel::Debug, "Down"},
    };
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_EQ(ReadFile(path), "[info] Level 3 loaded\n[debug] Down\n");
}

TEST_F(LogTest, MultiLineTextIsOneEntryAndOneLineInTheFile) {
    const auto path = Folder() / "game.log";
    ASSERT_TRUE(log.OpenFile(path));

    // The carriage return and the line feed are escaped one by one, so "\r\n" becomes four visible
    // characters and the file keeps one line per entry.
    log.Error("first\nsecond\r\nthird");

    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "first\nsecond\r\nthird");
    EXPECT_EQ(ReadFile(path), "[error] first\\nsecond\\r\\nthird\n");
}

TEST_F(LogTest, ControlBytesAreEscapedInTheFileAndKeptInTheEntry) {
    const auto path = Folder() / "game.log";
    ASSERT_TRUE(log.OpenFile(path));

    // The spaces after \x07 and \x7f are needed: a hex escape takes in all hex digits that follow,
    // so "\x07bell" would swallow the b and the e. ESC ] 0 ; up to BEL is the sequence that sets a
    // terminal's title, and would act if the file were shown raw.
    log.Error("name \x1b]0;owned\x07 bell\tand\x7f delete");

    EXPECT_EQ(log.Lines()[0].text, "name \x1b]0;owned\x07 bell\tand\x7f delete");
    // The tab is the one control byte here that passes through unescaped.
    EXPECT_EQ(ReadFile(path), "[error] name \\x1b]0;owned\\x07 bell\tand\\x7f delete\n");
}

TEST_F(LogTest, FileIsAppendedAndHasEveryLineAsSoonAsItIsWritten) {
    const auto path = Folder() / "game.log";
    WriteFile(path, "[info] from the last run\n");
    ASSERT_TRUE(log.OpenFile(path));

    log.Info("started");
    EXPECT_EQ(ReadFile(path), "[info] from the last run\n[info] started\n");

    log.Warning("no sound device");
    log.Error("scene missing");
    EXPECT_EQ(ReadFile(path),
              "[info] from the last run\n[info] started\n[warning] no sound device\n"
              "[error] scene missing\n");
}

// A session that plays for hours keeps a bounded history in memory; the file keeps everything.
TEST_F(LogTest, MemoryKeepsTheLatestEntriesWhileTheFileKeepsThemAll) {
    const auto path = Folder() / "game.log";
    // The limit of 1 GiB keeps rotation from cutting the file, which must hold all the entries at
    // the end.
    ASSERT_TRUE(log.OpenFile(path, 1U << 30U));
    // Far enough past the upper bound of twice kKeptEntries that old entries must have been
    // dropped.
    const std::size_t total = Log::kKeptEntries * 5 + 3;
    for (std::size_t i = 0; i < total; ++i) {
        log.Info(std::to_string(i));
    }

    EXPECT_EQ(log.Written(), total);
    ASSERT_GE(log.Lines().size(), Log::kKeptEntries);
    EXPECT_LE(log.Lines().size(), 2 * Log::kKeptEntries);
    EXPECT_EQ(log.Lines().back().text, std::to_string(total - 1));
    // The entries held must be the latest ones without a gap. Were kKeptEntries 100, the total
    // would be 503, and with 103 entries held the first would be number 400.
    const std::size_t first = total - log.Lines().size();
    for (std::size_t i = 0; i < log.Lines().size(); ++i) {
        ASSERT_EQ(log.Lines()[i].text, std::to_string(first + i));
    }
    const std::string file = ReadFile(path);
    EXPECT_EQ(static_cast<std::size_t>(std::count(file.begin(), file.end(), '\n')), total);
}

// What a crash report quotes: the last lines as the terminal and the file got them.
TEST_F(LogTest, RecentLinesAreTheLastOnesWrittenOldestFirstAndCutToASlot) {
    for (int i = 0; i < 40; ++i) {
        log.Info("entry " + std::to_string(i));
    }
    log.Debug("a developer's click, never written");
    log.Error("two\nlines " + std::string(300, 'x'));

    const RecentLogLines& recent = log.Recent();
    ASSERT_EQ(recent.Count(), RecentLogLines::kLines);
    // The debug line is not recorded, so 41 lines arrive. Entries 9 to 39 make 31, and the error
    // is the 32nd and last, so entries 0 to 8 have been pushed out. A change of kLines moves this
    // number.
    EXPECT_EQ(recent.Line(0), "[info] entry 9");
    EXPECT_EQ(recent.Line(RecentLogLines::kLines - 2), "[info] entry 39");
    const std::string_view last = recent.Line(RecentLogLines::kLines - 1);
    // Tag and escaped text come to 319 bytes, which are cut to exactly one slot.
    EXPECT_EQ(last.size(), RecentLogLines::kLineBytes);
    EXPECT_TRUE(last.starts_with("[error] two\\nlines xxx")) << last;
}

TEST_F(LogTest, AFileThatCannotBeOpenedIsAnErrorEntryAndTheLogGoesOn) {
    const auto path = Folder() / "missing-folder" / "game.log";

    EXPECT_FALSE(log.OpenFile(path));
    EXPECT_FALSE(log.HasFile());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(path.string()), std::string::npos);

    log.Info("still logging");
    EXPECT_EQ(log.Lines().back(), (LogLine{LogLevel::Info, "still logging"}));
}

TEST_F(LogTest, AFailedFileWriteIsReportedOnceAndTheFileIsDropped) {
    // This Linux device opens normally but fails writes as a full disk does, so the fault appears
    // at the first entry and not at the opening.
    ASSERT_TRUE(log.OpenFile("/dev/full"));

    log.Info("one");
    log.Info("two");

    // The entry is stored before its failed write is reported, hence the error after "one". "two"
    // brings no second error because the file has been given up by then.
    const std::vector<LogLine> expected = {
        {LogLevel::Info, "one"},
        {LogLevel::Error, "cannot write log file \"/dev/full\"; the log goes on without it"},
        {LogLevel::Info, "two"},
    };
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_FALSE(log.HasFile());
}

TEST(LogStderrTest, EchoesOneTaggedLinePerEntry) {
    // A fresh log, not the fixture's, because echoing is on by default and the fixture turns it
    // off.
    Log log;
    ::testing::internal::CaptureStderr();
    log.Warning("two\nlines");
    log.Info("done");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] two\\nlines\n[info] done\n");

    log.SetEchoToStderr(false);
    ::testing::internal::CaptureStderr();
    log.Error("quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace engine
