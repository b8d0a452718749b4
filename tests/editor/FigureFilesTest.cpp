/*
 * Tests reading figures from first.txt and saving them to data.dat, using a single CreatePictures
 * component without the editor scene. Tests write a text file, call FirstTimeReadData or SaveData,
 * then compare the list in memory, the log and the bytes on disk. A read either replaces the whole
 * list or leaves the previous one, and a failed save leaves the previous record. The fixture's
 * steps build on each other: the raw folder exists first, then the game over it, then the
 * component, started by one frame.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cereal/archives/portable_binary.hpp>
#include <cereal/types/array.hpp>
#include <cereal/types/optional.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "EditorTestSupport.hpp"
#include "HostileFiles.hpp"
#include "editor/CreatePictures.hpp"
#include "platform/services/RawFiles.hpp"

namespace {

using editor::Figure;
using editor_testing::EditorAssets;
using testing_support::TestGame;

// Compared with the logged text byte for byte, so it must stay identical to the message the reader
// logs.
constexpr const char* kOddCount = "Неверное количество координат у фигуры";

// A CreatePictures of its own on an empty scene, started, with the raw folder of `assets`.
class FigureFiles : public ::testing::Test {
protected:
    FigureFiles() : game_(assets_.Root()) {
        pictures_ = game_.engine().CreateObject("Pictures").AddComponent<editor::CreatePictures>();
        game_.Step();
    }

    // No value means that no list has been read yet, which differs from an empty list read from an
    // empty file.
    std::optional<std::vector<Figure>> Figures() const {
        return pictures_->AllFigures->allCoordinatesData;
    }
    std::vector<std::string> Errors() const { return game_.LogTexts(engine::LogLevel::Error); }

    struct Record {
        std::string typeName;
        std::optional<std::vector<Figure>> figures;
    };
    // Decodes data.dat independently of the editor's own code. The binary archive stores no field
    // names, so the type name and the list must be read in the order they were written.
    Record ReadRecord() const {
        std::ifstream file(assets_.Raw() / "data.dat", std::ios::binary);
        cereal::PortableBinaryInputArchive archive(file);
        Record record;
        archive(record.typeName, record.figures);
        return record;
    }

    std::vector<std::string> RawFileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(assets_.Raw())) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order, so the names are sorted to compare with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must come before game_, whose constructor takes this folder's path, and is destroyed after
    // it.
    EditorAssets assets_;
    TestGame game_;
    editor::CreatePictures* pictures_ = nullptr;
};

struct FormatCase {
    const char* name;
    std::string text;
    std::vector<Figure> figures;
    // How many times the odd-count message is expected; cases that leave it out expect no error at
    // all.
    int oddCountErrors = 0;

    friend void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }
};

class FigureFormat : public FigureFiles, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FigureFormat, ReadsTheFiguresOfEveryLine) {
    assets_.WriteRaw("first.txt", GetParam().text);
    pictures_->FirstTimeReadData();
    ASSERT_TRUE(Figures().has_value());
    EXPECT_EQ(*Figures(), GetParam().figures);
    // That many copies of the message. Zero gives an empty vector, so the comparison also fails on
    // any unexpected error.
    const std::vector<std::string> expected(static_cast<std::size_t>(GetParam().oddCountErrors),
                                            kOddCount);
    EXPECT_EQ(Errors(), expected);
}

const Figure kCorner{{0, 0}, {0, 1}, {1, 1}};

// Brackets, commas and blanks all separate, and a run of them counts as one. "1 2 3" keeps (1, 2)
// and drops the 3; an unpaired last token is dropped before it is parsed, so "x" causes no token
// error. A blank line is a figure without points, but a final line break adds none. CR, LF and CR
// LF each end one line. SeparatorsOnly gives one empty figure, EmptyFile none. The byte order mark
// is a separate literal because its last hex escape would otherwise swallow the digit 3.
INSTANTIATE_TEST_SUITE_P(
    Lines, FigureFormat,
    ::testing::Values(
        FormatCase{"Braces", "{0, 0}, {0, 1}, {1, 1}\n", {kCorner}},
        FormatCase{"Blanks", "0 0 0 1 1 1", {kCorner}},
        FormatCase{"Brackets", "[[0,0],[0,1],[1,1]]", {kCorner}},
        FormatCase{"TabsAndRuns", "\t0,,0 ,  0\t1 [1] {1}", {kCorner}},
        FormatCase{"OddCount", "1 2 3", {{{1, 2}}}, 1},
        FormatCase{"UnpairedLastTokenIsNeverRead", "1 2 x", {{{1, 2}}}, 1},
        FormatCase{"Negative", "-1, 5", {{{-1, 5}}}},
        FormatCase{"Extremes", "+7 -2147483648 2147483647 0", {{{7, INT_MIN}, {INT_MAX, 0}}}},
        FormatCase{"BlankLineBetween", "0 0\n\n1 1\n", {{{0, 0}}, {}, {{1, 1}}}},
        FormatCase{"SeparatorsOnly", ", {}[] \t", {{}}},
        FormatCase{"ByteOrderMark",
                   "\xEF\xBB\xBF"
                   "3 4\n5 6",
                   {{{3, 4}}, {{5, 6}}}},
        FormatCase{"CarriageReturns", "1 2\r3 4\r", {{{1, 2}}, {{3, 4}}}},
        FormatCase{"CrLf", "1 2\r\n\r\n3 4\r\n", {{{1, 2}}, {}, {{3, 4}}}},
        FormatCase{"EmptyFile", "", {}}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

struct BadTokenCase {
    const char* name;
    std::string text;
    std::string error;

    friend void PrintTo(const BadTokenCase& c, std::ostream* out) { *out << c.name; }
};

class FigureBadToken : public FigureFiles, public ::testing::WithParamInterface<BadTokenCase> {};

// The good read first gives the bad one something to lose. Lines before the bad token are dropped
// too: in "1 2\n3 2147483648\n" the valid first line does not reach the list.
TEST_P(FigureBadToken, StopsTheReadAndKeepsThePreviousFigures) {
    assets_.WriteRaw("first.txt", "4 4 5 5\n");
    pictures_->FirstTimeReadData();
    assets_.WriteRaw("first.txt", GetParam().text);
    pictures_->FirstTimeReadData();
    EXPECT_EQ(*Figures(), (std::vector<Figure>{{{4, 4}, {5, 5}}}));
    const std::string file = "\"" + (assets_.Raw() / "first.txt").string() + "\"";
    EXPECT_EQ(Errors().back(), "cannot read figures from " + file + ": " + GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, FigureBadToken,
    ::testing::Values(
        BadTokenCase{"BeyondThirtyTwoBits", "1 2\n3 2147483648\n",
                     "line 2: \"2147483648\" is not a 32-bit integer"},
        BadTokenCase{"BelowThirtyTwoBits", "-2147483649 0",
                     "line 1: \"-2147483649\" is not a 32-bit integer"},
        BadTokenCase{"NotANumber", "1 2\n\nx 1", "line 3: \"x\" is not a 32-bit integer"},
        BadTokenCase{"Fraction", "1 2 3.5 4", "line 1: \"3.5\" is not a 32-bit integer"},
        BadTokenCase{"DoubleSign", "1 +-2", "line 1: \"+-2\" is not a 32-bit integer"}),
    [](const ::testing::TestParamInfo<BadTokenCase>& info) { return info.param.name; });

TEST_F(FigureFiles, OddCountBeforeABadTokenIsStillReported) {
    assets_.WriteRaw("first.txt", "1 2 3\nq 1\n");
    pictures_->FirstTimeReadData();
    ASSERT_EQ(Errors().size(), 2U);
    EXPECT_EQ(Errors()[0], kOddCount);
    EXPECT_FALSE(Figures().has_value());
}

// A first.txt as a device or a careless copy may leave it: every line logged names the file
// (but the designers' own figure-count message, which the next line places), the last one says
// what is wrong and where, the figures of the last good read are kept, and all of it at once.
struct HostileFigureCase {
    testing_support::Hostile kind;
    std::string last;  // follows the quoted path in the last line logged
    bool kept;         // the previous figures stay; otherwise the read's own figures replace them

    friend void PrintTo(const HostileFigureCase& c, std::ostream* out) {
        *out << testing_support::HostileName(c.kind);
    }
};

class HostileFigureFile : public FigureFiles,
                          public ::testing::WithParamInterface<HostileFigureCase> {};

TEST_P(HostileFigureFile, IsNamedInTheLogAndKeepsThePreviousFigures) {
    assets_.WriteRaw("first.txt", "4 4 5 5\n");
    pictures_->FirstTimeReadData();
    const auto path = assets_.Raw() / "first.txt";
    // The good file has to go first, so that the hostile one can take its path.
    std::filesystem::remove(path);
    testing_support::MakeHostile(GetParam().kind, path, "0 0 0 1 1 1\n5 5 5 6\n",
                                 engine::RawFiles::kReadLimit.bytes);
    const std::string named = "\"" + path.string() + "\"";

    // The checks are folded into one bool, since that is what the lambda returns, and the log
    // lines are printed on failure to show which check broke.
    EXPECT_TRUE(testing_support::RunAsPlayer([&] {
        // Only lines logged after this point are examined, so the earlier good read cannot satisfy
        // or spoil the checks.
        const std::size_t before = game_.LogTexts().size();
        pictures_->FirstTimeReadData();
        const std::vector<std::string> all = game_.LogTexts();
        const std::vector<std::string> lines(all.begin() + static_cast<std::ptrdiff_t>(before),
                                             all.end());
        // A kept list and a failed read go together: when kept is true, the read must report
        // failure and (4, 4), (5, 5) must remain; when it is false, both must be the other way
        // round.
        bool ok = !lines.empty() &&
                  lines.back().find(named + GetParam().last) != std::string::npos &&
                  pictures_->LastReadFailed() == GetParam().kept &&
                  (Figures() == std::vector<Figure>{{{4, 4}, {5, 5}}}) == GetParam().kept;
        for (const std::string& line : lines) {
            // The length limit keeps a file of junk from spilling its content into the log.
            ok = ok && (line == kOddCount || line.find(named) != std::string::npos) &&
                 line.size() < 400;
        }
        if (!ok) {
            for (const std::string& line : lines) {
                std::cerr << line << "\n";
            }
        }
        return ok;
    }));
}

// Truncated is the one case that counts as a successful read, so its figures replace the old ones.
// For RandomBytes the expected text stops at the opening quote, because the offending token is not
// spelled out here.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileFigureFile,
    ::testing::Values(
        HostileFigureCase{testing_support::Hostile::Folder, ": a folder, not a regular file", true},
        HostileFigureCase{testing_support::Hostile::Fifo,
                          ": a FIFO (named pipe), not a regular file", true},
        HostileFigureCase{testing_support::Hostile::DevZeroLink,
                          ": a character device, not a regular file", true},
        HostileFigureCase{testing_support::Hostile::Unreadable, ": Permission denied", true},
        HostileFigureCase{testing_support::Hostile::Oversize,
                          ": over 4 MiB, the limit for a raw file", true},
        // A cut line keeps its whole pairs, as any line with an odd count does.
        HostileFigureCase{testing_support::Hostile::Truncated,
                          ": line 1: an odd number of coordinates; the last one is left out",
                          false},
        HostileFigureCase{testing_support::Hostile::RandomBytes, ": line 2: \"", true}),
    [](const ::testing::TestParamInfo<HostileFigureCase>& info) {
        return testing_support::HostileName(info.param.kind);
    });

// The companion line is not logged as an error: the format cases accept the designers' message as
// the only one at that level.
TEST_F(FigureFiles, AnOddCountIsTheDesignersMessageWithTheFileAndLineBesideIt) {
    assets_.WriteRaw("first.txt", "0 0\n1 2 3\n");
    pictures_->FirstTimeReadData();
    const std::vector<std::string> lines = game_.LogTexts();
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines[lines.size() - 2], kOddCount);
    EXPECT_EQ(lines.back(),
              "\"" + (assets_.Raw() / "first.txt").string() +
                  "\": line 2: an odd number of coordinates; the last one is left out");
}

// Checked twice: with nothing read before, the list stays unset; after a good read, deleting the
// file and reading again keeps the figure (1, 1).
TEST_F(FigureFiles, MissingFileChangesNothing) {
    pictures_->FirstTimeReadData();
    EXPECT_EQ(Errors(), std::vector<std::string>{"File does not exists"});
    EXPECT_FALSE(Figures().has_value());

    assets_.WriteRaw("first.txt", "1 1\n");
    pictures_->FirstTimeReadData();
    std::filesystem::remove(assets_.Raw() / "first.txt");
    pictures_->FirstTimeReadData();
    EXPECT_EQ(*Figures(), (std::vector<Figure>{{{1, 1}}}));
}

TEST_F(FigureFiles, ASecondReadReplacesTheFigures) {
    assets_.WriteRaw("first.txt", "1 1\n2 2\n");
    pictures_->FirstTimeReadData();
    assets_.WriteRaw("first.txt", "3 3\n");
    pictures_->FirstTimeReadData();
    EXPECT_EQ(*Figures(), (std::vector<Figure>{{{3, 3}}}));
}

// The record is written even without a list, and says so by an unset optional and not by an empty
// vector. The folder listing shows that no temporary file is left behind.
TEST_F(FigureFiles, SavingBeforeAnyReadWritesARecordWithoutAList) {
    pictures_->SaveData();
    const Record record = ReadRecord();
    EXPECT_EQ(record.typeName, "GameData");
    EXPECT_FALSE(record.figures.has_value());
    EXPECT_TRUE(game_.LogTexts().empty());
    EXPECT_EQ(RawFileNames(), std::vector<std::string>{"data.dat"});
}

// The blank line must survive the round trip as an empty figure, so the figures after it keep
// their positions.
TEST_F(FigureFiles, SavedRecordHoldsTheFiguresRead) {
    assets_.WriteRaw("first.txt", "{0, 0}, {0, 1}, {1, 1}\n\n-3 7\n");
    pictures_->FirstTimeReadData();
    pictures_->SaveData();
    const Record record = ReadRecord();
    EXPECT_EQ(record.typeName, "GameData");
    ASSERT_TRUE(record.figures.has_value());
    EXPECT_EQ(*record.figures, (std::vector<Figure>{kCorner, {}, {{-3, 7}}}));
}

// A save that fails keeps the previous data.dat byte for byte and leaves nothing beside it.
class FailedSave : public FigureFiles {
protected:
    void SetUp() override {
        assets_.WriteRaw("first.txt", "1 1\n");
        pictures_->FirstTimeReadData();
        pictures_->SaveData();
        previous_ = assets_.ReadRaw("data.dat");
        // ReadRaw returns an empty string for a missing file, so without this check the later
        // comparisons could pass with no record at all.
        ASSERT_FALSE(previous_.empty());
    }

    // Expects the failure as the last two log lines: the fixed exclamation, then an error
    // containing the reason. Call it right after the failed save, before anything else is logged.
    void ExpectPreviousRecordKept(const std::string& reason) {
        const std::vector<std::string> lines = game_.LogTexts();
        ASSERT_GE(lines.size(), 2U);
        EXPECT_EQ(lines[lines.size() - 2], "Shit!");
        EXPECT_EQ(Errors().back(), lines.back());
        EXPECT_NE(lines.back().find(reason), std::string::npos) << lines.back();
        EXPECT_EQ(assets_.ReadRaw("data.dat"), previous_);
    }

    std::string previous_;
};

TEST_F(FailedSave, SerialiserErrorOnAFullDisk) {
    // One figure of 5000 points, far more than the 1000 bytes allowed below.
    std::vector<Figure> many(1, Figure(5000, {1, 2}));
    pictures_->AllFigures->allCoordinatesData = many;
    // A file-size limit makes the disk refuse bytes part-way, as a full one would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    limited.rlim_cur = 1000;
    // By default this signal ends the process. When it is ignored, the write fails with "File too
    // large" instead. Limit and signal apply to the whole process, so both are put back straight
    // after the save.
    const auto previousSignal = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    pictures_->SaveData();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousSignal);

    ExpectPreviousRecordKept("Failed to write");
    EXPECT_NE(game_.LogTexts().back().find("File too large"), std::string::npos);
    EXPECT_EQ(RawFileNames(), (std::vector<std::string>{"data.dat", "first.txt"}));
}

TEST_F(FailedSave, TemporaryFileCannotBeCreated) {
    // A folder occupying the temporary file's name makes creating that file fail. It was there
    // before the save and must still be there after it.
    std::filesystem::create_directory(assets_.Raw() / "data.dat.tmp");
    pictures_->SaveData();
    ExpectPreviousRecordKept("cannot create");
    EXPECT_EQ(RawFileNames(), (std::vector<std::string>{"data.dat", "data.dat.tmp", "first.txt"}));
}

TEST_F(FailedSave, ReadOnlyFolder) {
    // Root may write to the folder whatever its permissions, so the save would not fail.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "folder permissions do not bind root";
    }
    // Creating a file needs write permission on the folder, while data.dat itself stays writable.
    // The save fails because it first creates a new file beside the record.
    std::filesystem::permissions(assets_.Raw(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    pictures_->SaveData();
    // Given back before the checks, so that the folder's contents can be deleted again even if one
    // of them fails.
    std::filesystem::permissions(assets_.Raw(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    ExpectPreviousRecordKept("Permission denied");
    EXPECT_EQ(RawFileNames(), (std::vector<std::string>{"data.dat", "first.txt"}));
}

}  // namespace
