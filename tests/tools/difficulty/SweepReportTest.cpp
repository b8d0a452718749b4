#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Agreement.hpp"
#include "DifficultyCurve.hpp"
#include "SweepReport.hpp"

namespace {

using ::testing::ElementsAre;

// Two stages of level 3 as the sweep writes them (hold mode, one with a release window, one
// with a release map and another timeline), a stage the bot could not win on level 4, broken
// lines, a swipe stage with a pass map and the summary.
const char* const kReport =
    R"({"level":3,"stage":1,"mode":"hold","seed":31,"result":"won","segments":[)"
    R"({"segment":0,"safeMs":[500,600],"widthMs":150,"searched":true,"releaseMs":[-100,0],)"
    R"("releaseChosenMs":-50,)"
    R"("obstacles":["press"]},{"segment":1,"safeMs":[0,2500],"widthMs":2550,"searched":false}]})"
    "\n"
    R"({"level":3,"stage":2,"mode":"hold","seed":32,"result":"won","segments":[)"
    R"({"segment":0,"safeMs":[500,600],"widthMs":150,"obstacles":["ring"],)"
    R"("releaseMap":[[-500,150],[0]]}],)"
    R"("otherTimelines":[[{"segment":0,"safeMs":[0,2500],"widthMs":2550,"searched":false}]]})"
    "\n"
    R"({"level":4,"stage":1,"mode":"hold","seed":41,"result":"no way through","segments":[]})"
    "\n"
    R"({"level":5,"stage":1,"mode":"hold","seed":51,"result":"won","segments":[)"
    R"({"segment":0,"safeMs":[900,100],"widthMs":150}]})"
    "\n"
    R"({"level":5,"stage":2,"mode":"walk","seed":52,"result":"won","segments":[]})"
    "\n"
    R"({"level":6,"stage":1,"mode":"swipe","seed":61,"result":"won","segments":[)"
    R"({"segment":0,"safeMs":[100,200],"widthMs":150,)"
    R"("passMap":{"stepMs":100,"through":"0110","soonerMs":-200,"sooner":"1001"}}]})"
    "\n"
    R"({"level":6,"stage":2,"mode":"swipe","seed":62,"result":"won","segments":[)"
    R"({"segment":0,"safeMs":[100,200],"widthMs":150,"passMap":{"stepMs":100,"through":"01?"}}]})"
    "\n"
    R"({"level":7,"stage":1,"mode":"hold","seed":71,"result":"won","segments":[)"
    R"({"segment":0,"safeMs":[100,200],"widthMs":150,"releaseMap":[[0,50,100]]}]})"
    "\n"
    R"({"level":7,"stage":2,"mode":"hold","seed":72,"result":"won","segments":[],)"
    R"("otherTimelines":[[],[{"segment":0,"safeMs":[200,100],"widthMs":150}]]})"
    "\n"
    R"({"summary":true,"won":{"hold":[2,3]}})"
    "\n";

TEST(SweepReport, ReadsTheStagesAndNamesTheLinesItLeavesOut) {
    std::istringstream in(kReport);
    const difficulty::SweepReport report = difficulty::ReadSweepReport(in, "fairness.jsonl");
    ASSERT_EQ(report.stages.size(), 4U);
    const difficulty::StageLine& first = report.stages[0];
    ASSERT_EQ(first.segments.size(), 2U);
    ASSERT_TRUE(first.segments[0].releaseMs);
    EXPECT_EQ(first.segments[0].releaseMs->fromMs, -100);
    EXPECT_FALSE(first.segments[1].searched);
    EXPECT_EQ(difficulty::ReplayCommand(first),
              "game --autoplay hold --level 3 --stage 1 --seed 31");
    EXPECT_THAT(report.faults,
                ElementsAre("fairness.jsonl: line 4: segment 0: \"safeMs\" is not a window of "
                            "timings in ms",
                            "fairness.jsonl: line 5: \"mode\" is neither \"swipe\" nor \"hold\"",
                            "fairness.jsonl: line 7: segment 0: \"passMap\" is not a step in ms "
                            "and a text of 0s and 1s",
                            "fairness.jsonl: line 8: segment 0: \"releaseMap\" is not a list of "
                            "[ms, ms] or [ms]",
                            "fairness.jsonl: line 9: other timeline 1: segment 0: \"safeMs\" is "
                            "not a window of timings in ms"));
    EXPECT_EQ(first.segments[0].releaseMs->chosenMs, -50);
    const std::vector<autoplay::SegmentWindow::LateRelease>& releases =
        report.stages[1].segments[0].releaseMap;
    ASSERT_EQ(releases.size(), 2U);
    EXPECT_EQ(releases[0].atMs, -500);
    EXPECT_EQ(releases[0].toMs, 150);
    EXPECT_EQ(releases[1].atMs, 0);
    EXPECT_FALSE(releases[1].toMs);
    ASSERT_EQ(report.stages[1].otherTimelines.size(), 1U);
    ASSERT_EQ(report.stages[1].otherTimelines[0].size(), 1U);
    EXPECT_FALSE(report.stages[1].otherTimelines[0][0].searched);
    ASSERT_TRUE(report.stages[3].segments[0].passMap);
    EXPECT_EQ(report.stages[3].segments[0].passMap->stepMs, 100);
    EXPECT_EQ(report.stages[3].segments[0].passMap->through, "0110");
    EXPECT_EQ(report.stages[3].segments[0].passMap->soonerMs, -200);
    EXPECT_EQ(report.stages[3].segments[0].passMap->sooner, "1001");
}

// The level's chance is the product of its stages', the stages' of their segments': press
// 2 Phi(75 / 40) - 1 each (the window widened by half a step), the release Phi(83.3 / 40) -
// Phi(-75 / 40) (aimed at the middle of its widened window, good a little past its late edge).
// The second stage's other timeline is an open road: that stage is the mean of the two.
TEST(DifficultyCurve, MultipliesTheStagesOfALevelAndCountsItsDeaths) {
    std::istringstream in(kReport);
    const difficulty::SweepReport report = difficulty::ReadSweepReport(in, "fairness.jsonl");
    const autoplay::Skill steady = autoplay::kSkills[0];
    const std::vector<difficulty::LevelOdds> curve =
        difficulty::Curve(report.stages, autoplay::Mode::Hold, steady);
    ASSERT_EQ(curve.size(), 2U);
    const double press = 0.93920;
    const double release = 0.95099;
    const double second = (press + 1.0) / 2.0;
    EXPECT_NEAR(curve[0].passChance, press * release * second, 1e-4);
    EXPECT_NEAR(curve[0].expectedDeaths, 1.0 / (press * release * second) - 1.0, 1e-3);
    EXPECT_NEAR(curve[0].easiestStageDeaths, 1.0 / second - 1.0, 1e-4);
    EXPECT_EQ(curve[0].hardest.stage, 1);
    EXPECT_EQ(curve[0].hardest.segment, 0);
    EXPECT_EQ(curve[1].level, 4);
    EXPECT_EQ(curve[1].stagesNotWon, 1);
    EXPECT_EQ(curve[1].expectedDeaths, std::numeric_limits<double>::infinity());
    EXPECT_EQ(difficulty::Curve(report.stages, autoplay::Mode::Swipe, steady).size(), 1U);
}

// 200 tries of a stage the model passes half the time: 0.035 is one standard error.
TEST(Agreement, MeasuresTheGapInStandardErrors) {
    const difficulty::Agreement close = difficulty::Compare(0.5, 107, 200);
    EXPECT_NEAR(close.samplingError, 0.03536, 1e-4);
    EXPECT_NEAR(close.score, 0.99, 0.01);
    EXPECT_TRUE(close.Agrees());
    EXPECT_FALSE(difficulty::Compare(0.5, 130, 200).Agrees());
    // Certain by the model, one miss in 200: within the error of a single try.
    EXPECT_TRUE(difficulty::Compare(1.0, 199, 200).Agrees());
}

}  // namespace
