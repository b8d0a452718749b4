/*
 * Checks how road plan arguments are parsed, how the settings are turned back into arguments, and
 * which inputs raise UsageError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.hpp"
#include "UsageError.hpp"

namespace roadplan {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    const CommandLine c = ParseCommandLine({"--level", "12", "--stage", "3", "--seed", "99",
                                            "--set", "panSize=3", "--set", "obstacleOrder=RING",
                                            "--json", "--svg", "out.svg", "--assets", "a"});
    EXPECT_EQ(c.level, 12);
    EXPECT_EQ(c.stage, 3);
    EXPECT_EQ(c.seed, 99U);
    ASSERT_EQ(c.sets.size(), 2U);
    // Repeated --set options keep their order, and each is split at the equals sign into name and
    // value.
    EXPECT_EQ(c.sets[1], (std::pair<std::string, std::string>{"obstacleOrder", "RING"}));
    EXPECT_TRUE(c.json);
    EXPECT_EQ(c.svgFile, "out.svg");
    // The text starts with a space, puts the assets before the sets, and leaves out level, stage
    // and seed.
    EXPECT_EQ(SettingsArguments(c), " --assets a --set panSize=3 --set obstacleOrder=RING");
}

TEST(CommandLine, RejectsWhatItCannotRun) {
    // Besides unknown options and bad values, --check refuses a count of 0 and cannot be combined
    // with --level or --json.
    const std::vector<std::vector<std::string>> cases = {
        {"--levels", "3"},
        {"--level"},
        {"--level", "x"},
        {"--seed", "-1"},
        {"--set", "panSize"},
        {"--set", "=3"},
        {"--check", "0"},
        {"--check", "10", "--level", "4"},
        {"--check", "10", "--json"},
    };
    for (const auto& args : cases) {
        EXPECT_THROW(ParseCommandLine(args), UsageError) << args.front();
    }
}

}  // namespace
}  // namespace roadplan
