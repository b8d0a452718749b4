/*
 * Checks how an integer preference store keeps its values: in memory when given only a log, and in
 * prefs.json when also given a folder. Most file tests plant a file or an obstacle, open a store,
 * change a value, then inspect the log, the folder and a second store. Planted content must come
 * before the store, since the constructor loads the file; write faults come after it. One rule
 * runs through the failure tables: a damaged file is moved aside and replaced, while one that
 * cannot be read or moved stays put and changes live in memory.
 */
#include "platform/services/Prefs.hpp"

#include <functional>
#include <iostream>

#include <nlohmann/json.hpp>

#include "HostileFiles.hpp"
#include "TempFolder.hpp"
#include "platform/services/FileIo.hpp"
#include "platform/services/PrefsFile.hpp"

namespace engine {
namespace {

using testing::TempFolderTest;

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

class PrefsTest : public TempFolderTest {
protected:
    void SetUp() override {
        // The base creates the folder, so it must run before anything asks for Folder() or a path
        // inside it.
        TempFolderTest::SetUp();
        log.SetEchoToStderr(false);
    }

    std::filesystem::path PrefsPath() const { return Folder() / "prefs.json"; }
    std::filesystem::path AsidePath(std::string_view suffix = ".corrupt") const {
        return Folder() / ("prefs.json" + std::string(suffix));
    }

    // Counts direct entries only, without descending into subfolders. The lock file counts too, so
    // a folder with saved preferences holds two entries, not one.
    std::size_t FilesInFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(Folder()),
                                                      std::filesystem::directory_iterator()));
    }

    // Shared by the stores a test opens through the fixture, so its lines add up across them. A
    // check for an empty log or a line count therefore covers reopened stores as well.
    Log log;
};

TEST(PrefsMemoryTest, StoresReadsAndDeletesWithoutAnyFile) {
    Log log;
    log.SetEchoToStderr(false);
    Prefs prefs(log);

    EXPECT_FALSE(prefs.HasKey("Level"));
    EXPECT_EQ(prefs.GetInt("Level"), 0);
    EXPECT_EQ(prefs.GetInt("Level", -1), -1);

    prefs.SetInt("Level", 9);
    // A stored zero must differ from a missing key: reading it back with default -1 has to give 0,
    // while the missing "Level" gives -1.
    prefs.SetInt("Sound", 0);
    EXPECT_TRUE(prefs.HasKey("Level"));
    EXPECT_EQ(prefs.GetInt("Level", -1), 9);
    EXPECT_EQ(prefs.GetInt("Sound", -1), 0);

    prefs.DeleteKey("Level");
    EXPECT_FALSE(prefs.HasKey("Level"));
    EXPECT_EQ(prefs.GetInt("Level", -1), -1);

    // With no file behind the store, Flush has nothing to write, yet it must still end with no
    // unsaved changes and no log line.
    prefs.Flush();
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    EXPECT_FALSE(prefs.FilePath());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(PrefsMemoryTest, ServesTheGeneratorThroughTheReadInterface) {
    Log log;
    Prefs prefs(log);
    prefs.SetInt("Stage", 3);

    // Reading through the base reference shows that code which knows only the reader interface
    // sees values set on the store, and gets its own default for a missing key.
    const PrefsReader& reader = prefs;
    EXPECT_EQ(reader.GetInt("Stage", 0), 3);
    EXPECT_EQ(reader.GetInt("Level", 0), 0);
}

TEST_F(PrefsTest, ValuesSurviveIntoANewInstanceOnTheSameFolder) {
    {
        Prefs prefs(log, Folder());
        prefs.SetInt("Level", 12);
        prefs.SetInt("Vibration", 1);
        // The lowest 32-bit int is written as a subtraction because 2147483648 does not fit in an
        // int and the minus sign is applied only after the literal is read.
        prefs.SetInt("Negative", -2147483647 - 1);
        prefs.SetInt("Gone", 5);
        prefs.DeleteKey("Gone");
    }
    // The first store has gone out of scope by now, so these values can only come from the file.
    // The deleted key must be absent from it too, not just from memory.
    Prefs reopened(log, Folder());

    EXPECT_EQ(reopened.GetInt("Level", -1), 12);
    EXPECT_EQ(reopened.GetInt("Vibration", -1), 1);
    EXPECT_EQ(reopened.GetInt("Negative"), -2147483647 - 1);
    EXPECT_FALSE(reopened.HasKey("Gone"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefsTest, EveryChangeIsOnDiskAtOnceAsOneFlatObject) {
    Prefs prefs(log, Folder());

    prefs.SetInt("Level", 4);
    // The temporary store loads from disk while the first one is still open and unflushed, so
    // seeing 4 here proves that SetInt itself wrote the file.
    EXPECT_EQ(Prefs(log, Folder()).GetInt("Level"), 4);

    prefs.SetInt("Level", 5);
    prefs.SetInt("Stage", 1);
    // Comparing parsed JSON ignores spacing and key order. The nested pairs each start with a
    // string, so nlohmann::json builds an object from them, not an array of arrays.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(PrefsPath())),
              nlohmann::json({{"Level", 5}, {"Stage", 1}}));

    prefs.DeleteKey("Stage");
    EXPECT_FALSE(Prefs(log, Folder()).HasKey("Stage"));

    EXPECT_FALSE(prefs.HasUnsavedChanges());
    EXPECT_EQ(FilesInFolder(), 2u) << "only prefs.json and its lock, no temporary file";
}

TEST_F(PrefsTest, AMissingFileIsAFreshStartWithoutWarnings) {
    Prefs prefs(log, Folder());

    // Opening a store creates the lock but not prefs.json; the preference file first appears with
    // a successful save.
    EXPECT_FALSE(prefs.HasKey("Level"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(FilesInFolder(), 1u) << "only the lock";
}

struct CorruptCase {
    const char* label;
    std::string bytes;
    std::string fault;  // part of the warning that names what is wrong
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. It makes a failure show the label in place of a raw dump of the struct.
void PrintTo(const CorruptCase& value, std::ostream* out) {
    *out << value.label;
}

class PrefsCorruptFileTest : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsCorruptFileTest, IsLoggedKeptAsideAndReplacedByDefaults) {
    const CorruptCase& param = GetParam();
    // The damaged file has to exist before the store is constructed, because loading, the warning
    // and the move aside all happen in the constructor.
    WriteFile(PrefsPath(), param.bytes);

    Prefs prefs(log, Folder());

    EXPECT_FALSE(prefs.HasKey("Level"));
    EXPECT_EQ(prefs.GetInt("Level", -1), -1);
    ASSERT_EQ(log.Lines().size(), 1u);
    const LogLine& line = log.Lines()[0];
    EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_TRUE(Contains(line.text, QuotedPath(PrefsPath()))) << line.text;
    EXPECT_TRUE(Contains(line.text, param.fault)) << line.text;
    EXPECT_TRUE(Contains(line.text, AsidePath().string())) << line.text;
    EXPECT_EQ(ReadFile(AsidePath()), param.bytes);
    // Moving aside is a rename in effect: the old name stays free until the next change is saved,
    // and defaults alone do not create a new file.
    EXPECT_FALSE(std::filesystem::exists(PrefsPath()));

    prefs.SetInt("Level", 1);
    EXPECT_EQ(Prefs(log, Folder()).GetInt("Level"), 1);
    // Saving new values and opening another store must leave the kept copy byte for byte as it
    // was.
    EXPECT_EQ(ReadFile(AsidePath()), param.bytes);
}

// The faults fall into three groups: text that does not parse, valid JSON whose top level is not
// an object, and nothing but whitespace or no bytes at all. TrailingText begins with a complete
// object holding Level 4, yet the file is refused whole, so no value is salvaged from it. The
// labels become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Faults, PrefsCorruptFileTest,
    ::testing::Values(CorruptCase{"Garbage", "\x01\x02 not json at all", "malformed JSON"},
                      CorruptCase{"TruncatedJson", "{\"Level\": 4, \"Sta", "malformed JSON"},
                      CorruptCase{"TrailingText", "{\"Level\": 4} extra", "malformed JSON"},
                      CorruptCase{"Array", "[1, 2, 3]", "the file holds an array, not an object"},
                      CorruptCase{"Number", "42", "the file holds a number, not an object"},
                      CorruptCase{"String", "\"Level\"", "the file holds a string, not an object"},
                      CorruptCase{"UnclosedNestedObject", "{\"Level\": 3, \"Later\": {\"a\": [1}}",
                                  "malformed JSON"},
                      CorruptCase{"EmptyFile", "", "the file is empty"},
                      CorruptCase{"Whitespace", " \n\t", "the file is empty"}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return info.param.label; });

TEST_F(PrefsTest, ASecondCorruptionDoesNotOverwriteTheFirstCopy) {
    WriteFile(PrefsPath(), "first broken");
    { Prefs prefs(log, Folder()); }
    WriteFile(PrefsPath(), "[\"second broken\"]");
    { Prefs prefs(log, Folder()); }
    WriteFile(PrefsPath(), "{\"third\": nul}");
    Prefs prefs(log, Folder());

    // The first copy takes the plain suffix and later ones are numbered from 1, so three broken
    // files in a row end as .corrupt, .corrupt.1 and .corrupt.2.
    EXPECT_EQ(ReadFile(AsidePath()), "first broken");
    EXPECT_EQ(ReadFile(AsidePath(".corrupt.1")), "[\"second broken\"]");
    EXPECT_EQ(ReadFile(AsidePath(".corrupt.2")), "{\"third\": nul}");
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(Contains(log.Lines()[2].text, "malformed JSON"));
    EXPECT_TRUE(Contains(log.Lines()[2].text, AsidePath(".corrupt.2").string()));
}

// What a reader meets in place of the file, and what the store must make of it.
struct HostileCase {
    testing_support::Hostile kind;
    LogLevel level;
    std::string reason;  // part of the one log line
    bool keptAside;      // a file that is wrong is moved aside; one that cannot be read stays
};

void PrintTo(const HostileCase& value, std::ostream* out) {
    *out << testing_support::HostileName(value.kind);
}

class PrefsHostileFileTest : public PrefsTest, public ::testing::WithParamInterface<HostileCase> {
protected:
    // What is at a path, to tell whether a reader touched it.
    static std::string Snapshot(const std::filesystem::path& path) {
        // Asks about the entry itself without following a link. Links, folders and pipes must be
        // sorted out before the final ReadFile, since reading through a link to an endless device
        // would not finish and opening a pipe with no writer would block.
        const auto status = std::filesystem::symlink_status(path);
        if (std::filesystem::is_symlink(status)) {
            return "link to " + std::filesystem::read_symlink(path).string();
        }
        if (std::filesystem::is_directory(status)) {
            // Includes the bytes of the entry named "inside", so a folder whose content was lost
            // or changed gives a different text from one left alone.
            return "folder holding " + ReadFile(path / "inside");
        }
        if (std::filesystem::is_fifo(status)) {
            return "fifo";
        }
        return std::filesystem::exists(status) ? "file holding " + ReadFile(path) : "nothing";
    }
};

TEST_P(PrefsHostileFileTest, IsOneLineAndNoProgressIsLost) {
    const HostileCase& c = GetParam();
    // Anyone may write here, so only the store's own choice keeps a file from being replaced.
    std::filesystem::permissions(Folder(), std::filesystem::perms::all);
    testing_support::MakeHostile(c.kind, PrefsPath(), "{\"Level\": 7}\n", Prefs::kReadLimit.bytes);
    // Taken before any store opens the folder, as the reference for both outcomes below.
    const std::string before = Snapshot(PrefsPath());

    // The body hands back a single bool, so the details of a mismatch are printed to stderr before
    // it returns.
    const bool played = testing_support::RunAsPlayer([&] {
        Log playerLog;
        playerLog.SetEchoToStderr(false);
        Prefs prefs(playerLog, Folder());
        const int start = prefs.GetInt("Level", -1);
        prefs.SetInt("Level", 2);
        prefs.Flush();
        const auto& lines = playerLog.Lines();
        // The planted text sets Level to 7, so a start of -1 shows that none of it was used. The
        // lines are counted after SetInt and Flush, so a store that keeps changes in memory must
        // not add a second line for them.
        const bool ok = start == -1 && lines.size() == 1 && lines[0].level == c.level &&
                        Contains(lines[0].text, c.reason) &&
                        Contains(lines[0].text, QuotedPath(PrefsPath())) &&
                        prefs.GetInt("Level") == 2;
        if (!ok) {
            std::cerr << "start " << start << ", lines:\n";
            for (const LogLine& line : lines) {
                std::cerr << "  " << LogLevelName(line.level) << ": " << line.text << "\n";
            }
        }
        return ok;
    });

    EXPECT_TRUE(played);
    if (c.keptAside) {
        // For a moved file the earlier snapshot has the form "file holding" plus its bytes, so
        // this compares the kept copy with the original content. The new file then holds only the
        // value set afterwards.
        EXPECT_EQ("file holding " + ReadFile(AsidePath()), before);
        EXPECT_EQ(Snapshot(PrefsPath()), "file holding {\"Level\":2}\n");
    } else {
        // A file left in place must be the same kind of entry with the same content, even though
        // the folder's permissions would allow replacing it.
        EXPECT_EQ(Snapshot(PrefsPath()), before);
        EXPECT_FALSE(std::filesystem::exists(AsidePath()));
    }
    EXPECT_FALSE(std::filesystem::exists(Folder() / "prefs.json.tmp"));
    EXPECT_FALSE(std::filesystem::exists(UniqueTemporaryPathFor(PrefsPath())));
}

// Entries that cannot be read give an Error and stay; readable files with bad content give a
// Warning and move aside. The reasons are matched as substrings, which is why the two "malformed
// JSON" ones stop before the closing bracket: parser details may follow.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsHostileFileTest,
    ::testing::Values(
        HostileCase{testing_support::Hostile::Folder, LogLevel::Error,
                    "cannot be read (a folder, not a regular file); left as it is", false},
        HostileCase{testing_support::Hostile::Fifo, LogLevel::Error,
                    "cannot be read (a FIFO (named pipe), not a regular file); left as it is",
                    false},
        HostileCase{testing_support::Hostile::DevZeroLink, LogLevel::Error,
                    "cannot be read (a character device, not a regular file); left as it is",
                    false},
        HostileCase{testing_support::Hostile::Unreadable, LogLevel::Error,
                    "cannot be read (Permission denied); left as it is, using defaults for this "
                    "session, changes stay in memory",
                    false},
        HostileCase{testing_support::Hostile::Oversize, LogLevel::Error,
                    "cannot be read (over 1 MiB, the limit for a preference file)", false},
        HostileCase{testing_support::Hostile::Truncated, LogLevel::Warning,
                    "is corrupt (malformed JSON", true},
        HostileCase{testing_support::Hostile::RandomBytes, LogLevel::Warning,
                    "is corrupt (malformed JSON", true}),
    [](const ::testing::TestParamInfo<HostileCase>& info) {
        return testing_support::HostileName(info.param.kind);
    });

TEST_F(PrefsTest, AHugeValueIsQuotedAsAShortExcerptWithItsLength) {
    const std::string huge(100 * 1024 * 1024, 'v');
    // Parsing the text directly bypasses the file and its size limit, so the value can be 100 *
    // 1024 * 1024 = 104857600 bytes long.
    const PrefsParseResult parsed = ParsePrefs("{\"Level\": \"" + huge + "\"}");

    // A value of the wrong type does not fail the whole parse. It is recorded as a note on its own
    // entry, which quotes the first 60 characters and then the full length without the quotes.
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.entries.at("Level").note, "is a string (\"" + std::string(60, 'v') +
                                                   "...\" (104857600 bytes)), not an integer");
}

struct WriteFailure {
    const char* label;
    // Runs after one good save, so the fault hits a store that is already open and working.
    std::function<void(const std::filesystem::path& folder)> breakFolder;
    std::string reason;  // part of the error line
};

void PrintTo(const WriteFailure& value, std::ostream* out) {
    *out << value.label;
}

class PrefsWriteFailureTest : public PrefsTest,
                              public ::testing::WithParamInterface<WriteFailure> {};

// The tests run as root on the build machines, where a read-only mode bit does not stop a write;
// these faults stop root too.
TEST_P(PrefsWriteFailureTest, IsAnErrorLineAndTheValuesStayReadable) {
    Prefs prefs(log, Folder());
    // This save must succeed without a log line, so that the single line counted later can only
    // come from the broken folder.
    prefs.SetInt("Level", 3);
    ASSERT_TRUE(log.Lines().empty());
    GetParam().breakFolder(Folder());

    prefs.SetInt("Level", 4);

    EXPECT_EQ(prefs.GetInt("Level"), 4);
    // The failed save keeps the new value readable and marks it as unsaved, which is what lets a
    // later Flush try again.
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    ASSERT_EQ(log.Lines().size(), 1u);
    const LogLine& line = log.Lines()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_TRUE(Contains(line.text, "preferences not saved to " + QuotedPath(PrefsPath())))
        << line.text;
    EXPECT_TRUE(Contains(line.text, GetParam().reason)) << line.text;
    // Asks for a regular file, not mere existence, because two of the faults plant a link or a
    // folder at this very name. What must not remain is a half-written temporary file.
    EXPECT_FALSE(std::filesystem::is_regular_file(UniqueTemporaryPathFor(PrefsPath())));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PrefsWriteFailureTest,
    ::testing::Values(WriteFailure{"DiskFull",
                                   [](const std::filesystem::path& folder) {
                                       // Linux fails every write to /dev/full with "No space left
                                       // on device". With the link sitting at the temporary name,
                                       // the store opens it as its own file and meets the error
                                       // while writing.
                                       std::filesystem::create_symlink(
                                           "/dev/full",
                                           UniqueTemporaryPathFor(folder / "prefs.json"));
                                   },
                                   "No space left on device"},
                      WriteFailure{"FolderGone",
                                   [](const std::filesystem::path& folder) {
                                       // Only the disk side disappears; the open store still
                                       // answers from memory, and the save fails because the
                                       // temporary file has no folder to be created in.
                                       std::filesystem::remove_all(folder);
                                   },
                                   "No such file or directory"},
                      WriteFailure{"TemporaryNameTaken",
                                   [](const std::filesystem::path& folder) {
                                       // A folder at the temporary name cannot be opened for
                                       // writing. This relies on UniqueTemporaryPathFor giving the
                                       // same path here as it gives the store.
                                       std::filesystem::create_directory(
                                           UniqueTemporaryPathFor(folder / "prefs.json"));
                                   },
                                   "Is a directory"}),
    [](const ::testing::TestParamInfo<WriteFailure>& info) { return info.param.label; });

TEST_F(PrefsTest, FlushWritesWhatAnEarlierFailureLeftInMemory) {
    Prefs prefs(log, Folder());
    // Blocks the save by occupying the temporary name, and is removed again below before the
    // retry.
    std::filesystem::create_directory(UniqueTemporaryPathFor(PrefsPath()));
    prefs.SetInt("Level", 8);
    ASSERT_TRUE(prefs.HasUnsavedChanges());
    EXPECT_FALSE(std::filesystem::exists(PrefsPath()));

    std::filesystem::remove(UniqueTemporaryPathFor(PrefsPath()));
    // No value is set between the failure and this call, so the 8 found on disk must come from
    // what the store held in memory.
    prefs.Flush();

    EXPECT_FALSE(prefs.HasUnsavedChanges());
    EXPECT_EQ(Prefs(log, Folder()).GetInt("Level"), 8);
}

// A folder so deep that "prefs.json" still fits in PATH_MAX but "prefs.json.corrupt" does not:
// the move aside fails even for root.
std::filesystem::path FolderWithPathLength(std::filesystem::path folder, std::size_t length) {
    // Each pass adds 201 characters, a separator and a 200-character name, and stops once at most
    // 201 are left. From a 40-character start towards 4080, twenty passes reach 4060.
    while (folder.string().size() + 201 < length) {
        folder /= std::string(200, 'd');
    }
    // Fills the exact remainder, less one for the separator: 4080 - 4060 - 1 = 19 characters. The
    // name is never over 200, within the usual 255 limit for one name. The starting folder must be
    // shorter than the target, as the subtraction is unsigned.
    folder /= std::string(length - folder.string().size() - 1, 'e');
    std::filesystem::create_directories(folder);
    return folder;
}

TEST_F(PrefsTest, ABrokenFileThatCannotBeMovedAsideIsNeverOverwritten) {
    // With PATH_MAX at 4096 including the final null, "/prefs.json" brings the path to 4091
    // characters, which fits, and ".corrupt" brings it to 4099, which does not.
    const auto deep = FolderWithPathLength(Folder(), 4080);
    const auto path = deep / "prefs.json";
    WriteFile(path, "broken");

    Prefs prefs(log, deep);
    prefs.SetInt("Level", 2);

    EXPECT_EQ(prefs.GetInt("Level"), 2);
    EXPECT_EQ(ReadFile(path), "broken");
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    // One line covers both the failed move and the later SetInt: the store says once that changes
    // stay in memory and does not report the unsaved change again.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(Contains(log.Lines()[0].text, "cannot be moved aside")) << log.Lines()[0].text;
    EXPECT_TRUE(Contains(log.Lines()[0].text, "changes stay in memory")) << log.Lines()[0].text;
}

TEST_F(PrefsTest, AKeyThatIsNotUtf8IsRejectedWithAnError) {
    Prefs prefs(log, Folder());

    // The byte 0xFF never occurs in valid UTF-8, and JSON text has to be UTF-8, so this key could
    // not be stored in the file.
    prefs.SetInt("bad\xff", 1);
    prefs.SetInt("Level", 2);

    EXPECT_FALSE(prefs.HasKey("bad\xff"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    // The refused key must not spoil later saves: a valid key set after it still reaches the disk.
    EXPECT_EQ(Prefs(log, Folder()).GetInt("Level"), 2);
}

}  // namespace
}  // namespace engine
