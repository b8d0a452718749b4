/*
 * Checks how the data folder is picked and made ready. The choice between two optional paths and a
 * fixed fallback is tested as a table without touching the disk. Resolving takes the same two
 * paths and a log, creates the chosen folder and returns it, or returns nothing and logs one
 * error.
 */
#include "platform/services/DataFolder.hpp"

#include "TempFolder.hpp"
#include "platform/services/FileIo.hpp"

namespace engine {
namespace {

using std::filesystem::path;
using testing::TempFolderTest;

struct ChoiceCase {
    const char* label;
    // An absent path and an empty one count the same: with path("") here and "/pref" below, the
    // choice is "/pref".
    std::optional<path> dataDir;
    std::optional<path> prefPath;
    path chosen;
};

// GoogleTest finds this by argument lookup and prints the label instead of the raw bytes of the
// struct.
void PrintTo(const ChoiceCase& value, std::ostream* out) {
    *out << value.label;
}

class ChooseDataFolderTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseDataFolderTest, PrefersTheOptionThenThePlatformPathThenDotData) {
    EXPECT_EQ(ChooseDataFolder(GetParam().dataDir, GetParam().prefPath), GetParam().chosen);
}

// The labels become test names, so they must be unique and hold only letters, digits or
// underscores.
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

    // Two different obstacles: a regular file sits at the wanted path itself, or at its parent.
    for (const path& wanted : {Folder() / "file", Folder() / "file" / "data"}) {
        // Emptied each round so that the count below covers this path alone.
        log.Clear();
        EXPECT_FALSE(ResolveDataFolder(wanted, std::nullopt, log));
        ASSERT_EQ(log.Lines().size(), 1u);
        const LogLine& line = log.Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find(QuotedPath(wanted) + ": "), std::string::npos) << line.text;
        // The three characters are the closing quote, colon and space; the text has to be longer
        // than the position just after them.
        EXPECT_GT(line.text.size(), line.text.find("\": ") + 3) << "a reason follows the path";
    }
}

}  // namespace
}  // namespace engine
