/*
 * Draws and exports one tiny hand-made stage and compares the results with a road short enough to
 * trace by eye. PictureOf turns the run and its settings into cells that the text and SVG writers
 * share, while RunToJson takes the run directly. Tests that need another road change their own run
 * first.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlanFixture.hpp"
#include "PlanReport.hpp"
#include "RoadPicture.hpp"
#include "SvgRoad.hpp"

namespace roadplan {
namespace {

using levelgen::DIRECTIONS;
using levelgen::OBSTACLE_TYPES;

StageRun TinyRun() {
    StageRun run = testing::SoundRun();
    *run.plan.turns = {2, 4};
    *run.plan.directions = {DIRECTIONS::LEFT, DIRECTIONS::RIGHT};
    *run.plan.obstacles = {1, 3};
    *run.plan.obstacleTypes = {OBSTACLE_TYPES::SPIKES, OBSTACLE_TYPES::RING};
    run.log = {{levelgen::LogLevel::Info, "Да как так"}};
    return run;
}

GeneratorSettings TinySettings() {
    GeneratorSettings settings;
    settings.safeRoadStartEnd = {1, 2};
    settings.panSize = 1;
    return settings;
}

TEST(Report, AsciiDrawsBlocksCornersObstaclesAndThePan) {
    const std::string picture = AsciiPicture(PictureOf(TinyRun(), TinySettings()));
    // The road starts at (0, 0), goes up to the turn at step 2, left to the turn at step 4, then
    // up two closing blocks to (-2, 4), with the pan U after them. The comparison stops where the
    // legend begins.
    EXPECT_EQ(picture.substr(0, picture.find("@ start")),
              "U..\n"
              "#..\n"
              "#..\n"
              "+r+\n"
              "..s\n"
              "..@\n");
}

TEST(Report, CutShortRoadEndsAtItsLastCornerWithThePanAfterIt) {
    StageRun run = TinyRun();
    run.plan.levelEndedSoon = true;
    // Without a second direction the road still heads left at step 4, so U lands beside that
    // corner and no closing blocks are drawn.
    run.plan.directions->pop_back();
    const std::string picture = AsciiPicture(PictureOf(run, TinySettings()));
    EXPECT_EQ(picture.substr(0, picture.find("@ start")),
              "U+r+\n"
              "...s\n"
              "...@\n");
}

TEST(Report, JsonCarriesThePlanTheCellsAndTheLog) {
    const auto json = RunToJson(TinyRun(), TinySettings());
    EXPECT_EQ(json["plan"]["directions"], nlohmann::ordered_json({"LEFT", "RIGHT"}));
    EXPECT_EQ(json["plan"]["obstacleTypes"], nlohmann::ordered_json({"SPIKES", "RING"}));
    // Steps 0 to 4 plus two closing blocks make seven cells; the pan is not among them.
    EXPECT_EQ(json["cells"].size(), 7U);
    EXPECT_EQ(json["cells"][6], nlohmann::ordered_json({-2, 4}));
    EXPECT_EQ(json["log"][0]["level"], "info");
    EXPECT_EQ(json["log"][0]["text"], "Да как так");
    for (const char* key : {"level", "stage", "seed", "settings", "levelLength", "obstaclesCount",
                            "maxObstacles", "attempts", "closeDistance", "plan", "cells", "log"}) {
        EXPECT_TRUE(json.contains(key)) << key;
    }
}

TEST(Report, SvgLabelsObstaclesAndListsEveryKindInTheLegend) {
    const std::string svg = SvgPicture(PictureOf(TinyRun(), TinySettings()), "tiny");
    EXPECT_EQ(svg.rfind("<svg", 0), 0U);
    for (const char* text : {">S</text>", ">R</text>", ">SPIKES</text>", ">RING</text>",
                             ">corner block</text>", ">pan</text>", ">tiny</text>"}) {
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    }
}

TEST(Report, SliceModeObstaclesAreMarkedAsDrawnAtLayout) {
    StageRun run = TinyRun();
    run.plan.obstacleTypes->clear();
    const auto picture = PictureOf(run, TinySettings());
    // Step 1 is still an obstacle, but with no type listed its kind is empty and it is drawn as ?.
    EXPECT_FALSE(picture[1].kind.has_value());
    EXPECT_EQ(picture[1].role, CellRole::Obstacle);
    EXPECT_NE(AsciiPicture(picture).find("..?"), std::string::npos);
}

}  // namespace
}  // namespace roadplan
