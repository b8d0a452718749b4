/*
 * Feeds pointer, touch and key input to an InputReader in a headless game and checks which swipe,
 * tap and untap events it raises, frame by frame. Most tests build an InputScene in one mode,
 * start recording before any input, and then alternate input calls with Step, since input takes
 * effect in the frame stepped next. The recorders return references to lists that keep growing, so
 * a test can look at them again after later frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InputScene.hpp"
#include "platform/services/Log.hpp"

namespace {

using engine::Key;
using levelgen::DIRECTIONS;
using player::InputTypes;
using player_testing::InputScene;

using Events = std::vector<std::string>;
using Swipes = std::vector<DIRECTIONS>;

std::vector<std::string> InfoLines(InputScene& scene) {
    return scene.game().LogTexts(engine::LogLevel::Info);
}

// Both edges fall between two frames, so a reader that looked only at whether the pointer is down
// at the step would miss the touch altogether.
TEST(InputReader, APressAndReleaseInOneFrameTapsThenUntaps) {
    InputScene scene("HOLD");
    ASSERT_TRUE(scene.Ok());
    auto& holds = scene.RecordHolds();
    auto& game = scene.game();
    game.PressPointer();
    game.ReleasePointer();
    game.Step();
    EXPECT_EQ(holds, (Events{"tap", "untap"}));
    EXPECT_EQ(InfoLines(scene), (std::vector<std::string>{"hold", "Type event"}));
    // The press must not linger: three idle frames leave the count at two.
    game.Step(3);
    EXPECT_EQ(holds.size(), 2U);
}

TEST(InputReader, HoldingThePointerOrSpaceIsOneHeldFinger) {
    struct Step {
        const char* what;
        Events expected;  // raised in that frame
    };
    InputScene scene("HOLD");
    ASSERT_TRUE(scene.Ok());
    auto& holds = scene.RecordHolds();
    auto& game = scene.game();
    // Runs one frame and returns a copy of the events raised in it; the list is cleared first, so
    // each check stands for its own frame.
    const auto frame = [&](const std::function<void()>& act) {
        holds.clear();
        act();
        game.Step();
        return holds;
    };
    EXPECT_EQ(frame([&] { game.PressKey(Key::Space); }), Events{"tap"});
    EXPECT_EQ(frame([] {}), Events{}) << "held: nothing more";
    EXPECT_EQ(frame([&] { game.ReleaseKey(Key::Space); }), Events{"untap"});
    // Pointer and Space now overlap. The finger counts as down from the first press to the last
    // release, so the second press and the first release raise nothing.
    EXPECT_EQ(frame([&] { game.PressPointer(); }), Events{"tap"});
    EXPECT_EQ(frame([&] { game.PressKey(Key::Space); }), Events{}) << "already held";
    EXPECT_EQ(frame([&] { game.ReleasePointer(); }), Events{}) << "Space still held";
    EXPECT_EQ(frame([&] { game.ReleaseKey(Key::Space); }), Events{"untap"});
    EXPECT_EQ(frame([&] {
                  game.PressKey(Key::Space);
                  game.ReleaseKey(Key::Space);
              }),
              (Events{"tap", "untap"}));
    EXPECT_EQ(frame([&] {
                  game.PressPointer();
                  game.PressKey(Key::Space);
              }),
              Events{"tap"})
        << "both at once tap once";
    EXPECT_EQ(frame([&] {
                  game.ReleasePointer();
                  game.ReleaseKey(Key::Space);
              }),
              Events{"untap"});
}

TEST(InputReader, ArrowsAndADSwipeInSwipeMode) {
    struct Case {
        Key key;
        DIRECTIONS expected;
    };
    for (const Case& c : {Case{Key::Left, DIRECTIONS::LEFT}, Case{Key::A, DIRECTIONS::LEFT},
                          Case{Key::Right, DIRECTIONS::RIGHT}, Case{Key::D, DIRECTIONS::RIGHT},
                          Case{Key::Space, DIRECTIONS::NONE}}) {
        InputScene scene;
        ASSERT_TRUE(scene.Ok());
        auto& swipes = scene.RecordSwipes();
        auto& game = scene.game();
        game.PressKey(c.key);
        game.Step(5);  // held: one swipe
        game.ReleaseKey(c.key);
        game.Step();
        // Five held frames and the one after the release raise one entry each. The direction comes
        // in the first only, and for Space that entry is NONE as well.
        Swipes expected(6, DIRECTIONS::NONE);
        expected[0] = c.expected;
        EXPECT_EQ(swipes, expected) << static_cast<int>(c.key);
    }
}

TEST(InputReader, EachModeRaisesOnlyItsOwnEvents) {
    struct Case {
        std::string mode;
        std::size_t swipesRaised;
        Events holds;
    };
    // SWIPE raises once per frame over 1 + 1 + 2 = 4 frames, whatever was read. HOLD turns the
    // same drag into one tap and one untap and ignores the Left key.
    for (const Case& c : {Case{"SWIPE", 4, {}}, Case{"HOLD", 0, {"tap", "untap"}}}) {
        InputScene scene(c.mode);
        ASSERT_TRUE(scene.Ok());
        auto& swipes = scene.RecordSwipes();
        auto& holds = scene.RecordHolds();
        auto& game = scene.game();
        game.MovePointer(500, 900);
        game.PressPointer();
        game.PressKey(Key::Left);
        game.Step();
        game.MovePointer(800, 900);
        game.Step();
        game.ReleasePointer();
        game.ReleaseKey(Key::Left);
        game.Step(2);
        EXPECT_EQ(swipes.size(), c.swipesRaised) << c.mode << ": every frame, NONE included";
        EXPECT_EQ(holds, c.holds) << c.mode;
    }
}

TEST(InputReader, AModeOutsideSwipeAndHoldReadsNothing) {
    InputScene scene;
    ASSERT_TRUE(scene.Ok());
    auto& swipes = scene.RecordSwipes();
    auto& holds = scene.RecordHolds();
    // The value 2 is neither SWIPE nor HOLD. Touch, pointer and keys are then all used, so a
    // source that was still being read would show up in one of the lists.
    scene.reader().InputType(static_cast<InputTypes>(2));
    auto& game = scene.game();
    game.PutTouch(1, 500, 900);
    game.PressPointer();
    game.PressKey(Key::Right);
    game.PressKey(Key::Space);
    game.Step();
    game.PutTouch(1, 900, 900);
    game.ReleasePointer();
    game.Step(3);
    EXPECT_TRUE(swipes.empty());
    EXPECT_TRUE(holds.empty());
    EXPECT_FALSE(scene.detector().firstTouch) << "the detector was never called";
    EXPECT_TRUE(InfoLines(scene).empty());
    // Back to swipe mode, the next frame reads again.
    scene.reader().InputType(InputTypes::SWIPE);
    // Right has been down since before the switch, so it is no new press and the frame raises only
    // NONE.
    game.Step();
    EXPECT_EQ(swipes, Swipes{DIRECTIONS::NONE});
}

TEST(InputReader, WithoutADetectorInTheSceneTheKeysStillSwipe) {
    // InputScene puts a SwipeDetector into its scene, so this test writes one without it. The
    // folder is declared before the game and so outlives it.
    testing_support::TempFolder assets;
    assets.Write("scenes/build.json", R"({"scenes": ["input"]})");
    assets.Write("scenes/input.json", R"({"name": "input", "objects": [{"name": "Input",
        "components": [{"type": "InputReader"}]}]})");
    testing_support::TestGame game(assets.Path());
    ASSERT_TRUE(game.Start());
    auto* reader = game.engine().FindFirst<player::InputReader>();
    ASSERT_NE(reader, nullptr);
    Swipes swipes;
    reader->swipe.Subscribe([&](DIRECTIONS d) { swipes.push_back(d); });
    game.PressKey(Key::D);
    game.Step();
    EXPECT_EQ(swipes, Swipes{DIRECTIONS::RIGHT});
    EXPECT_TRUE(game.Logged("InputReader on Input: no SwipeDetector; only the keys swipe"));
}

}  // namespace
