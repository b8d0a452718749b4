/*
 * Records a run of the level, plays the recording into a fresh game and expects the same result:
 * the same scene dump, the same number of swipes and, when recorded again, the same recording
 * text. Input goes in through the test game, the tape writes it to a stream, and the second game
 * takes its frames from the tape instead of from the harness. Both games need the same seed, and
 * the tape has to be set up before the start so that it covers the first frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "TestGame.hpp"
#include "platform/core/Engine.hpp"
#include "platform/data/SceneDump.hpp"
#include "platform/input/InputRecording.hpp"
#include "player/InputReader.hpp"
#include "player/PlayerMovement.hpp"

namespace {

using engine::Key;
using levelgen::DIRECTIONS;
using testing_support::TestGame;

constexpr int kFrames = 240;

engine::RuntimeConfig Seeded() {
    engine::RuntimeConfig config;
    config.seed = 4242;
    return config;
}

// Counts the swipes the level's reader raises, once the level scene has replaced the menu.
class SwipeCounter {
public:
    // The subscription keeps a pointer to this counter, so the counter must outlive the game; the
    // tests declare it first. A failed assertion leaves only this function, and the count then
    // stays at 0.
    void Attach(TestGame& game) {
        auto* reader = game.engine().FindFirst<player::InputReader>();
        ASSERT_NE(reader, nullptr);
        reader->swipe.Subscribe([this](DIRECTIONS d) { swipes += d != DIRECTIONS::NONE ? 1 : 0; });
    }
    int swipes = 0;
};

// A player's first seconds on the level: a mouse drag, a key, a finger swipe, Space held.
void Play(TestGame& game) {
    game.Step(10);
    game.MovePointer(500, 900);
    game.PressPointer();
    for (int i = 1; i <= 6; ++i) {
        game.Step();
        // Each move is seen by the step after it. The last one, to x = 620, is followed by the
        // release with no step between, so the game meets both in the same frame.
        game.MovePointer(500.0F + 20.0F * static_cast<float>(i), 900);
    }
    game.ReleasePointer();
    game.Step(20);
    game.PressKey(Key::Right);
    game.Step(3);
    game.ReleaseKey(Key::Right);
    game.PutTouch(11, 700, 1000);
    game.Step();
    // The finger goes 100 to the left and only 10 along y, so the movement is clearly sideways.
    game.PutTouch(11, 600, 1010);
    game.Step();
    game.LiftTouch(11);
    game.PressKey(Key::Space);
    game.Step(30);
    game.ReleaseKey(Key::Space);
    // Fills up to frame 240 whatever came before. With the one step made before this function and
    // the 71 above, 168 remain.
    game.Step(kFrames - static_cast<int>(game.engine().time().FrameCount()));
}

// A recording that cannot be read is reported as a failure with its line, and the replay goes on
// with no frames; a fatal assertion cannot be used in a function that returns a value.
std::vector<engine::RecordedFrame> Parse(const std::string& text) {
    auto read = engine::ReadRecording(text);
    if (const auto* fault = std::get_if<engine::RecordingFault>(&read)) {
        ADD_FAILURE() << "line " << fault->line << ": " << fault->what;
        return {};
    }
    return std::get<std::vector<engine::RecordedFrame>>(read);
}

TEST(Replay, ARecordedRunOnTheLevelReplaysToTheSameDump) {
    // One game at a time: the session object is the single one of the process.
    std::ostringstream recording;
    SwipeCounter played;
    std::string playedDump;
    {
        TestGame player(testing_support::ShippedAssets(), Seeded());
        // Recording starts before the scene does, and the stream is declared outside the block
        // because its text is read after this game has gone.
        player.runtime().core().tape().RecordTo(recording);
        ASSERT_TRUE(player.Start("level"));
        player.Step();
        played.Attach(player);
        Play(player);
        player.runtime().core().tape().EndRecording();
        playedDump = engine::DumpScene(player.engine()).dump(1);
        auto* runner = player.engine().FindFirst<player::PlayerMovement>();
        ASSERT_NE(runner, nullptr);
        EXPECT_GT(runner->curTurn, 0) << "the swipes sent the runner on";
    }
    // Space is held too, but it must not count as a swipe.
    EXPECT_EQ(played.swipes, 3) << "the drag, the key and the finger";

    std::ostringstream again;
    SwipeCounter replayed;
    TestGame replay(testing_support::ShippedAssets(), Seeded());
    replay.runtime().core().tape().Replay(Parse(recording.str()), replay.input());
    // The tape replays and records at once, which is what allows the two recordings to be compared
    // at the end.
    replay.runtime().core().tape().RecordTo(again);
    ASSERT_TRUE(replay.Start("level"));
    replay.Step();
    replayed.Attach(replay);
    // Whatever the harness does meanwhile is not the recording's, and is not read.
    replay.PressPointer();
    replay.PressKey(Key::Left);
    replay.PutTouch(1, 10, 10);
    // Asks for 2400 steps, ten times the recorded length, so a replay that ran on past its last
    // frame would show in the frame count.
    replay.Step(10 * kFrames);
    EXPECT_EQ(replay.engine().time().FrameCount(), kFrames) << "the replay ends with its file";
    EXPECT_EQ(replayed.swipes, played.swipes);
    // Compared as text, byte for byte; a failure shows only where they part.
    const std::string replayedDump = engine::DumpScene(replay.engine()).dump(1);
    // If one dump is just the beginning of the other, the position found is the end of the shorter
    // one; taking text from there is still valid and gives an empty string.
    const auto parted = std::mismatch(playedDump.begin(), playedDump.end(), replayedDump.begin(),
                                      replayedDump.end());
    EXPECT_TRUE(replayedDump == playedDump)
        << "the dumps part at: "
        << playedDump.substr(static_cast<std::size_t>(parted.first - playedDump.begin()), 200);
    replay.runtime().core().tape().EndRecording();
    EXPECT_EQ(again.str(), recording.str()) << "a replay recorded again is the same recording";
}

TEST(Replay, TheRecordedScreenAndFrameDeltasAreTheOnesPlayed) {
    std::ostringstream recording;
    engine::RuntimeConfig fast = Seeded();
    fast.fixedDeltaTime = 1.0F / 30.0F;
    {
        TestGame player(testing_support::ShippedAssets(), fast);
        player.input().SetScreenSize({720, 1280});
        player.runtime().core().tape().RecordTo(recording);
        ASSERT_TRUE(player.Start("level"));
        player.Step(30);
        player.runtime().core().tape().EndRecording();
    }
    // This config leaves the frame time alone, so the 1/30 s steps can come only from the
    // recording.
    TestGame replay(testing_support::ShippedAssets(), Seeded());
    replay.runtime().core().tape().Replay(Parse(recording.str()), replay.input());
    EXPECT_EQ(replay.input().ScreenSize(), engine::Vector2Int(720, 1280)) << "before the start";
    ASSERT_TRUE(replay.Start("level"));
    replay.Step(100);
    EXPECT_EQ(replay.engine().time().FrameCount(), 30);
    // 30 frames of 1/30 s make 1 second; at 1/60 s they would make 0.5.
    EXPECT_FLOAT_EQ(static_cast<float>(replay.engine().time().GameTime()), 1.0F);
    auto* detector = replay.engine().FindFirst<player::SwipeDetector>();
    ASSERT_NE(detector, nullptr);
    EXPECT_EQ(detector->dragDistance, 36.0F);
}

}  // namespace
