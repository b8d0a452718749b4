#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "AnalyticsQueue.hpp"
#include "CurveReport.hpp"

namespace {

using ::testing::ElementsAre;

const std::filesystem::path kQueue =
    std::filesystem::path(DIFFICULTY_TEST_DATA) / "analytics_queue.jsonl";

// A queue as the game writes it, with other events between the completions and a few lines no
// game writes: each of those is named by its line and left out, the rest is read.
TEST(AnalyticsQueue, ReadsTheCompletionsAndNamesEveryBrokenLine) {
    const difficulty::AnalyticsPlays plays = difficulty::ReadAnalytics(kQueue);
    ASSERT_EQ(plays.levels.size(), 3U);
    EXPECT_THAT(plays.levels.at(1).deaths, ElementsAre(0));
    EXPECT_THAT(plays.levels.at(1).seconds, ElementsAre(12.5));
    EXPECT_THAT(plays.levels.at(2).deaths, ElementsAre(3, 1));
    EXPECT_THAT(plays.levels.at(2).seconds, ElementsAre(20.0));
    EXPECT_THAT(plays.levels.at(12).deaths, ElementsAre(7));
    const std::string file = kQueue.string();
    EXPECT_THAT(
        plays.faults,
        ElementsAre(
            file + ": line 7: a level completion named \"00x2\", not a level number",
            file + ": line 8: the completion of level 2 has no count of deaths as its score",
            file + ": line 11: \"timeOn0002\" has no seconds as its value",
            file + ": line 12: not a JSON object"));
}

TEST(AnalyticsQueue, AMissingFileIsOneFaultNotACrash) {
    const difficulty::AnalyticsPlays plays = difficulty::ReadAnalytics(kQueue.string() + ".gone");
    EXPECT_TRUE(plays.levels.empty());
    EXPECT_THAT(plays.faults, ElementsAre(kQueue.string() + ".gone: cannot be read"));
}

// The picture and the table from real play: level 2's two completions average two deaths.
TEST(AnalyticsQueue, TheTableGivesTheMeanDeathsAndSecondsPerLevel) {
    const difficulty::CurveReport report =
        difficulty::MakePlayersReport(difficulty::ReadAnalytics(kQueue));
    EXPECT_NE(report.table.find("2\t2\t2.000\t1.50\t2.50\t20.0\n"), std::string::npos)
        << report.table;
    EXPECT_NE(report.svg.find("<polyline"), std::string::npos);
}

}  // namespace
