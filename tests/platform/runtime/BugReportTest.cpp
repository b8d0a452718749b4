/*
 * Checks that a bug report taken in the middle of a game is enough to bring the session back, and
 * that a three-finger hold asks for one. The main test plays a seeded level for 231 frames, writes
 * a report and keeps a text dump of the scene; a second game is then fed the recording from the
 * report's folder and must end with the same dump. The seed and the input are fixed, so the two
 * runs can be compared as plain text.
 */
#include "platform/runtime/BugReport.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "TestGame.hpp"
#include "platform/data/SceneDump.hpp"
#include "platform/input/InputRecording.hpp"

namespace {

using engine::Key;
using testing_support::TempFolder;
using testing_support::TestGame;

// A file that cannot be opened reads as empty text instead of raising an error here; for
// about.json the parse that follows would then throw and fail the test.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tape is handed frames without the recording's header, so the replaying game has to get the
// same seed from this config.
engine::RuntimeConfig Seeded() {
    engine::RuntimeConfig config;
    config.seed = 77;
    return config;
}

// Steps 30 + 1 + 200 = 231 frames, the number the report is checked against; the key is down for
// just one of them.
void Play(TestGame& game) {
    game.Step(30);
    game.PressKey(Key::Right);
    game.Step();
    game.ReleaseKey(Key::Right);
    game.Step(200);
}

// The report holds the session from its first frame: replayed, it ends where the player was
// when they asked for it, with the log and the build beside it.
TEST(BugReport, HoldsTheSessionSoFarAndItReplaysToWhereThePlayerWas) {
    const TempFolder data;
    engine::RuntimeConfig config = Seeded();
    config.dataDir = data.Path();
    config.echoLogToStderr = false;
    std::string dump;
    std::filesystem::path folder;
    {
        // This game ends with the block, before the replaying one is built. What is compared
        // later, the dump and the folder, is therefore copied to variables outside it.
        TestGame player(testing_support::ShippedAssets(), config);
        ASSERT_TRUE(player.Start("level"));
        Play(player);
        const auto written = engine::WriteBugReport(player.runtime().core(), "9.9.9");
        ASSERT_TRUE(written);
        folder = *written;
        dump = engine::DumpScene(player.engine()).dump(1);
        EXPECT_EQ(engine::WriteBugReport(player.runtime().core(), "9.9.9"),
                  data.Path() / "bug-report-2")
            << "a second report does not write over the first";
        EXPECT_NE(ReadAll(data.Path() / "game.log")
                      .find("bug report: written to \"" + folder.string() + "\""),
                  std::string::npos);
        // The studio's copy goes out as an error event, the recording and the log in its report.
        const engine::AnalyticsEvent& sent = player.runtime().core().analytics().Events().back();
        EXPECT_EQ(sent.type, engine::AnalyticsEventType::Error);
        EXPECT_EQ(sent.message, "bug report");
        // No frame is stepped between the two reports, so the recording in the first folder is
        // also the text expected in the latest event.
        EXPECT_NE(sent.report.find("run.jsonl:\n" + ReadAll(folder / "run.jsonl")),
                  std::string::npos);
        EXPECT_NE(sent.report.find("ads: initialised"), std::string::npos);
    }
    EXPECT_EQ(folder, data.Path() / "bug-report-1");
    const auto about = nlohmann::json::parse(ReadAll(folder / "about.json"));
    EXPECT_EQ(about["build"], "9.9.9");
    EXPECT_EQ(about["frames"], 231);
    EXPECT_NE(ReadAll(folder / "game.log").find("ads: initialised"), std::string::npos);

    auto read = engine::ReadRun(ReadAll(folder / "run.jsonl"));
    ASSERT_TRUE(std::holds_alternative<engine::Recording>(read));
    engine::Recording run = std::get<engine::Recording>(std::move(read));
    ASSERT_TRUE(run.header);
    EXPECT_EQ(run.header->seed, 77U);
    EXPECT_EQ(run.frames.size(), 231U);
    TestGame replay(testing_support::ShippedAssets(), Seeded());
    // The frames are moved out here, so their count has to be checked before this. The tape is
    // also set before the start, so that the first frame already comes from the recording.
    replay.runtime().core().tape().Replay(std::move(run.frames), replay.input());
    ASSERT_TRUE(replay.Start("level"));
    // Far more steps than the 231 recorded: the dumps match only if the game stands still once the
    // recording runs out.
    replay.Step(1000);
    EXPECT_TRUE(engine::DumpScene(replay.engine()).dump(1) == dump);
}

TEST(BugReport, WithoutADataFolderThereIsNoneAndTheLogSaysSo) {
    TestGame game(testing_support::ShippedAssets(), Seeded());
    ASSERT_TRUE(game.Start("level"));
    game.Step(3);
    EXPECT_FALSE(engine::WriteBugReport(game.runtime().core(), "1"));
    EXPECT_EQ(game.runtime().log().Lines().back().text,
              "bug report: no data folder to write it to");
}

// Finger numbers and positions are the same on each call, so frames in a row look like one steady
// hold. A count of 0 gives a frame without touches, which is the lift.
engine::InputFrame Fingers(int count) {
    engine::InputFrame frame;
    for (int finger = 0; finger < count; ++finger) {
        frame.touches.push_back({finger,
                                 {100.0F * static_cast<float>(finger), 500.0F},
                                 engine::TouchPhase::Stationary});
    }
    return frame;
}

// Three fingers held for two seconds ask once; fewer fingers, or a lift, start again.
TEST(ReportGesture, ThreeFingersForTwoSecondsAskOnce) {
    engine::ReportGesture gesture;
    const float frame = 1.0F / 60.0F;
    int asked = 0;
    for (int i = 0; i < 300; ++i) {
        asked += gesture.Update(Fingers(2), frame) ? 1 : 0;
    }
    EXPECT_EQ(asked, 0) << "two fingers are a player's";
    int firedAt = -1;
    for (int i = 0; i < 300; ++i) {
        if (gesture.Update(Fingers(3), frame)) {
            ++asked;
            firedAt = i;
        }
    }
    EXPECT_EQ(asked, 1);
    // Two seconds at 60 frames a second are 120 updates, so the last of them has index 119; the
    // tolerance of 1 leaves room for rounding in the summed frame times.
    EXPECT_NEAR(firedAt, 120, 1);
    gesture.Update(Fingers(0), frame);
    for (int i = 0; i < 130; ++i) {
        asked += gesture.Update(Fingers(3), frame) ? 1 : 0;
    }
    EXPECT_EQ(asked, 2) << "lifted and held again";
}

}  // namespace
