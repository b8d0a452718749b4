/*
 * Checks how text is cut into lines and how files are read, created, replaced and appended to, on
 * real files in a temporary folder. SplitLines is tested alone with a table of byte strings, and
 * the rest goes through a RawFiles built on that folder and a Log. WriteFile prepares the disk and
 * ReadFile fetches the bytes back, so neither depends on the code under test. Failures of
 * ReadLines and CreateFile are looked for in the log, those of WriteBinary and AppendLine in the
 * returned FileResult.
 */
#include "platform/services/RawFiles.hpp"

#include "platform/services/TextLines.hpp"

#include <optional>
#include <stdexcept>

#include "TempFolder.hpp"
#include "platform/services/FileIo.hpp"

namespace engine {
namespace {

using testing::TempFolderTest;
using Lines = std::vector<std::string>;

struct LinesCase {
    const char* label;
    std::string bytes;
    Lines lines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LinesCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const LinesCase& value, std::ostream* out) {
    *out << value.label;
}

class SplitLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SplitLinesTest, GivesTheLinesOfTheText) {
    EXPECT_EQ(SplitLines(GetParam().bytes), GetParam().lines);
}

// A line end closes a line and opens no new one, so "a\nb\n" is two lines and a lone "\n" is one
// empty line. CR LF counts as one end, but in "a\r\r\nb" the first CR closes "a" and the pair
// closes an empty line. The byte order mark literal is split before "b" because b is a hex digit
// and would be taken into the escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitLinesTest,
    ::testing::Values(
        LinesCase{"Empty", "", {}}, LinesCase{"OnlyByteOrderMark", "\xEF\xBB\xBF", {}},
        LinesCase{"OneLineWithoutEnd", "0 0 0 1", {"0 0 0 1"}},
        LinesCase{"Lf", "a\nb\n", {"a", "b"}}, LinesCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
        LinesCase{"Cr", "a\rb\r", {"a", "b"}}, LinesCase{"LastLineWithoutEnd", "a\nb", {"a", "b"}},
        LinesCase{"MixedEnds", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        LinesCase{"BlankLinesCount", "a\n\nb\n", {"a", "", "b"}},
        LinesCase{"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
        LinesCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}}, LinesCase{"SingleLineEnd", "\n", {""}},
        LinesCase{"ByteOrderMarkDropped", "\xEF\xBB\xBF{0, 0}\r\n{1, 1}", {"{0, 0}", "{1, 1}"}},
        LinesCase{"ByteOrderMarkOnlyAtStart",
                  "a\n\xEF\xBB\xBF"
                  "b",
                  {"a",
                   "\xEF\xBB\xBF"
                   "b"}},
        LinesCase{"Utf8Kept", "Фигура 1\n", {"Фигура 1"}}),
    [](const ::testing::TestParamInfo<LinesCase>& info) { return info.param.label; });

class RawFilesTest : public TempFolderTest {
protected:
    // The base call makes the folder, so it has to stay and come first.
    void SetUp() override {
        TempFolderTest::SetUp();
        log.SetEchoToStderr(false);
    }

    Log log;
};

TEST_F(RawFilesTest, ReadsTheLinesOfAFileJoinedToTheRoot) {
    RawFiles raw(Folder(), log);
    WriteFile(Folder() / "first.txt", "\xEF\xBB\xBF{0, 0}, {0, 1}\r\n\r\n1 2 3");

    const auto path = RawFiles::Join(raw.Root(), "first.txt");
    EXPECT_EQ(path, Folder() / "first.txt");
    ASSERT_TRUE(raw.Exists(path));
    EXPECT_EQ(raw.ReadLines(path), (Lines{"{0, 0}, {0, 1}", "", "1 2 3"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RawFilesTest, ExistsForAnythingAtThePathSoTheReaderCanSayWhatItIs) {
    RawFiles raw(Folder(), log);
    std::filesystem::create_directory(Folder() / "folder");
    WriteFile(Folder() / "file", "");

    EXPECT_TRUE(raw.Exists(Folder() / "file"));
    EXPECT_TRUE(raw.Exists(Folder() / "folder"));
    EXPECT_FALSE(raw.Exists(Folder() / "missing"));
}

TEST_F(RawFilesTest, AFileThatCannotBeReadIsAnErrorNamingIt) {
    RawFiles raw(Folder(), log);
    std::filesystem::create_directory(Folder() / "folder");

    for (const auto& path : {Folder() / "missing.txt", Folder() / "folder"}) {
        // Cleared on each pass, or the second path would find two entries and fail the count.
        log.Clear();
        EXPECT_FALSE(raw.ReadLines(path));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(QuotedPath(path)), std::string::npos)
            << log.Lines()[0].text;
    }
}

TEST_F(RawFilesTest, CreateFileCreatesOrEmptiesAFile) {
    RawFiles raw(Folder(), log);
    const auto path = RawFiles::Join(raw.Root(), "data.dat");

    EXPECT_TRUE(raw.CreateFile(path));
    EXPECT_TRUE(raw.Exists(path));
    EXPECT_EQ(ReadFile(path), "");

    // The file now has content, so an empty read afterwards proves that CreateFile truncates.
    WriteFile(path, "old record");
    EXPECT_TRUE(raw.CreateFile(path));
    EXPECT_EQ(ReadFile(path), "");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RawFilesTest, CreateFileReportsAFailure) {
    RawFiles raw(Folder(), log);
    const auto path = Folder() / "no-such-folder" / "data.dat";

    EXPECT_FALSE(raw.CreateFile(path));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(path.string()), std::string::npos);
}

TEST_F(RawFilesTest, WriteBinaryReplacesTheFileWithWhatTheWriterStreams) {
    RawFiles raw(Folder(), log);
    const auto path = RawFiles::Join(raw.Root(), "data.dat");
    WriteFile(path, "old record");

    const std::string record(10000, '\x7f');  // more than one buffer's worth
    EXPECT_TRUE(raw.WriteBinary(path, [&](std::ostream& out) { out << record; }));
    EXPECT_EQ(ReadFile(path), record);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "data.dat.tmp"));
}

TEST_F(RawFilesTest, AWriterThatThrowsLeavesTheOldFileAndNoTemporaryFile) {
    RawFiles raw(Folder(), log);
    const auto path = RawFiles::Join(raw.Root(), "data.dat");
    WriteFile(path, "old record");

    const FileResult result = raw.WriteBinary(path, [](std::ostream& out) {
        // Throws only after 9000 bytes are streamed, so the old content survives only if partial
        // output never reaches the target file.
        out << std::string(9000, 'x');
        throw std::runtime_error("the archive gave up");
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, "the archive gave up");
    EXPECT_EQ(ReadFile(path), "old record");
    EXPECT_FALSE(std::filesystem::exists(Folder() / "data.dat.tmp"));
    // The failure is carried by the result alone, with the exception's text as its error; nothing
    // goes to the log.
    EXPECT_TRUE(log.Lines().empty());
}

struct AppendCase {
    const char* label;
    std::optional<std::string> before;  // absent: no file yet
    std::string after;
};

void PrintTo(const AppendCase& value, std::ostream* out) {
    *out << value.label;
}

// TempFolderTest already derives from the GoogleTest Test class, so only the parameter interface
// is added; TestWithParam would bring in a second Test base.
class AppendLineTest : public TempFolderTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(AppendLineTest, AddsTheLineAsALineOfItsOwn) {
    Log log;
    log.SetEchoToStderr(false);
    RawFiles raw(Folder(), log);
    const auto path = Folder() / "first.txt";
    // An absent value leaves no file at all, while an empty string makes an empty one.
    if (GetParam().before) {
        WriteFile(path, *GetParam().before);
    }
    EXPECT_TRUE(raw.AppendLine(path, "{1, 2}"));
    EXPECT_EQ(ReadFile(path), GetParam().after);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "first.txt.tmp"));
}

// A line end is put in first only when the last line lacks one: "0 0" becomes "0 0\n{1, 2}\n".
// Existing CR LF ends are kept, and the added line itself ends in LF.
INSTANTIATE_TEST_SUITE_P(Files, AppendLineTest,
                         ::testing::Values(AppendCase{"Missing", std::nullopt, "{1, 2}\n"},
                                           AppendCase{"Empty", "", "{1, 2}\n"},
                                           AppendCase{"EndsWithLf", "0 0\n", "0 0\n{1, 2}\n"},
                                           AppendCase{"EndsWithCrLf", "0 0\r\n", "0 0\r\n{1, 2}\n"},
                                           AppendCase{"NoLastLineEnd", "0 0", "0 0\n{1, 2}\n"}),
                         [](const ::testing::TestParamInfo<AppendCase>& info) {
                             return info.param.label;
                         });

TEST_F(RawFilesTest, AppendLineToAFileThatCannotBeReadChangesNothing) {
    RawFiles raw(Folder(), log);
    // A folder at the path makes the read step fail, and it must still be there afterwards.
    std::filesystem::create_directory(Folder() / "first.txt");
    const FileResult result = raw.AppendLine(Folder() / "first.txt", "{1, 2}");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("cannot read"), std::string::npos) << result.error;
    EXPECT_TRUE(std::filesystem::is_directory(Folder() / "first.txt"));
}

}  // namespace
}  // namespace engine
