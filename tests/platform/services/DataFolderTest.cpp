/*
 * Checks how the data folder is found, in three steps: a choice between two optional paths, a
 * per-user folder worked out from environment variables and a password-database home, and the
 * creation of the chosen folder on disk. The first two steps are tables of cases run through one
 * test body each, and the environment is passed in as a lookup function, so the variables of the
 * machine running the tests play no part. The last step works in a temporary folder with a log,
 * because its outcome shows on disk and in log entries as well as in the returned path.
 */
#include "platform/services/DataFolder.hpp"

#include <map>

#include "TempFolder.hpp"
#include "platform/services/FileIo.hpp"

namespace engine {
namespace {

using std::filesystem::path;
using testing::TempFolderTest;

// One row of the precedence table. The label also becomes the test's name suffix, so it must be
// unique within the table and hold only letters, digits and underscores.
struct ChoiceCase {
    const char* label;
    std::optional<path> dataDir;
    std::optional<path> prefPath;
    path chosen;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the struct. Without it a failure would show the raw bytes of the row.
void PrintTo(const ChoiceCase& value, std::ostream* out) {
    *out << value.label;
}

class ChooseDataFolderTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseDataFolderTest, PrefersTheOptionThenThePlatformPathThenDotData) {
    EXPECT_EQ(ChooseDataFolder(GetParam().dataDir, GetParam().prefPath), GetParam().chosen);
}

// Paths come back as they were given: the option "run" stays relative, and so does the fallback
// "data".
INSTANTIATE_TEST_SUITE_P(
    Precedence, ChooseDataFolderTest,
    ::testing::Values(ChoiceCase{"Both", path("/opt/run"), path("/home/u/.local/pan"), "/opt/run"},
                      ChoiceCase{"OptionOnly", path("run"), std::nullopt, "run"},
                      ChoiceCase{"PrefPathOnly", std::nullopt, path("/home/u/.local/pan"),
                                 "/home/u/.local/pan"},
                      ChoiceCase{"Neither", std::nullopt, std::nullopt, "data"},
                      ChoiceCase{"EmptyOptionIsNotGiven", path(""), path("/pref"), "/pref"},
                      ChoiceCase{"AllEmpty", path(""), path(""), "data"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.label; });

// A variable missing from the map counts as not set. A folder of nullopt means that no folder
// could be worked out, and the note then holds the reason.
struct XdgCase {
    const char* label;
    std::map<std::string, std::string> environment;
    std::optional<path> passwordHome;
    std::optional<path> folder;
    std::string note;
};

void PrintTo(const XdgCase& value, std::ostream* out) {
    *out << value.label;
}

class XdgUserDataFolderTest : public ::testing::TestWithParam<XdgCase> {};

TEST_P(XdgUserDataFolderTest, FollowsTheBaseDirectoryRulesAndSaysWhenItCannot) {
    const XdgCase& c = GetParam();
    // Keeps "not set" apart from "set to something unusable": a missing name gives nullopt, a
    // present one its string. The expected notes word the two differently.
    const auto environment = [&](const char* name) -> std::optional<std::string> {
        const auto found = c.environment.find(name);
        return found == c.environment.end() ? std::nullopt
                                            : std::optional<std::string>(found->second);
    };
    // The last two arguments become the final path components: /x/data gives /x/data/Org/App,
    // while a home folder gets .local/share in between.
    const UserDataFolder chosen = XdgUserDataFolder(environment, c.passwordHome, "Org", "App");
    EXPECT_EQ(chosen.folder, c.folder);
    EXPECT_EQ(chosen.note, c.note);
}

// Rows with a usable HOME also carry the password home /home/p, which proves that HOME goes first.
// When two sources fail, one note joins both reasons: with XDG_DATA_HOME "d" and no HOME, the
// relative value is rejected, the password home is taken, and the folder is
// /home/p/.local/share/Org/App.
INSTANTIATE_TEST_SUITE_P(
    Environments, XdgUserDataFolderTest,
    ::testing::Values(
        XdgCase{"DataHome",
                {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/u"}},
                "/home/p",
                path("/x/data/Org/App"),
                ""},
        XdgCase{
            "HomeOnly", {{"HOME", "/home/u"}}, "/home/p", path("/home/u/.local/share/Org/App"), ""},
        XdgCase{"EmptyDataHomeIsUnset",
                {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}},
                "/home/p",
                path("/home/u/.local/share/Org/App"),
                ""},
        XdgCase{"RelativeDataHomeIsIgnored",
                {{"XDG_DATA_HOME", "rel/data"}, {"HOME", "/home/u"}},
                "/home/p",
                path("/home/u/.local/share/Org/App"),
                "XDG_DATA_HOME (\"rel/data\") is not an absolute path; the data folder is "
                "\"/home/u/.local/share/Org/App\""},
        XdgCase{"NoHomeTakesThePasswordDatabase",
                {},
                "/home/p",
                path("/home/p/.local/share/Org/App"),
                "HOME is not set; the data folder is \"/home/p/.local/share/Org/App\""},
        XdgCase{"RelativeHome",
                {{"HOME", "u"}},
                "/home/p",
                path("/home/p/.local/share/Org/App"),
                "HOME (\"u\") is not an absolute path; the data folder is "
                "\"/home/p/.local/share/Org/App\""},
        XdgCase{"RelativeDataHomeAndNoHome",
                {{"XDG_DATA_HOME", "d"}},
                "/home/p",
                path("/home/p/.local/share/Org/App"),
                "XDG_DATA_HOME (\"d\") is not an absolute path and HOME is not set; the data "
                "folder is \"/home/p/.local/share/Org/App\""},
        XdgCase{"NoHomeAtAll",
                {},
                std::nullopt,
                std::nullopt,
                "HOME is not set; no home folder is known"}),
    [](const ::testing::TestParamInfo<XdgCase>& info) { return info.param.label; });

class ResolveDataFolderTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        log.SetEchoToStderr(false);
    }

    Log log;
};

TEST_F(ResolveDataFolderTest, CreatesTheChosenFolderWithItsParents) {
    const path wanted = Folder() / "a" / "b" / "data";

    EXPECT_EQ(ResolveDataFolder(wanted, Folder() / "pref", log), wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
    // The path that lost the choice must not be created as a side effect.
    EXPECT_FALSE(std::filesystem::exists(Folder() / "pref"));
    EXPECT_TRUE(log.Lines().empty());

    // The second call meets the folder made by the first, as on a second start of the game.
    EXPECT_EQ(ResolveDataFolder(wanted, std::nullopt, log), wanted) << "an existing folder is fine";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResolveDataFolderTest, UsesThePlatformPathWithoutTheOption) {
    const path pref = Folder() / "pref";
    EXPECT_EQ(ResolveDataFolder(std::nullopt, pref, log), pref);
    EXPECT_TRUE(std::filesystem::is_directory(pref));
}

TEST_F(ResolveDataFolderTest, AFolderThatCannotBeCreatedIsAnErrorWithPathAndReason) {
    WriteFile(Folder() / "file", "not a folder");

    // Two ways to fail: the wanted path is itself a regular file, or its parent is one.
    for (const path& wanted : {Folder() / "file", Folder() / "file" / "data"}) {
        // The count of one entry below holds per path, so the entry of the previous round has to
        // go first.
        log.Clear();
        EXPECT_FALSE(ResolveDataFolder(wanted, std::nullopt, log));
        ASSERT_EQ(log.Lines().size(), 1u);
        const LogLine& line = log.Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find(QuotedPath(wanted) + ": "), std::string::npos) << line.text;
        // The closing quote, colon and space take three characters, so find() + 3 is where the
        // reason starts, and a longer text means that at least one character of it is there.
        EXPECT_GT(line.text.size(), line.text.find("\": ") + 3) << "a reason follows the path";
    }
}

}  // namespace
}  // namespace engine
