/*
 * Checks when a scene switch takes effect and which objects live through it. The fixture writes
 * two small scenes to a temporary folder, and the Recorder components in them append their hooks
 * to its journal, so an expected list fixes the order of hooks across the switch. A requested load
 * stays pending until the end of a frame, so the tests step the game before they look at the
 * result.
 */
#include <gtest/gtest.h>

#include "Recorder.hpp"
#include "TestGame.hpp"
#include "platform/data/Reflection.hpp"

namespace {

using testing_support::TempFolder;
using testing_support::TestGame;

// Keeps its object across loads when asked, like a session object.
class Keeper : public engine::Component {
public:
    void Awake() override { engine().KeepAcrossLoads(gameObject()); }
};

class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene files name components by these strings, so they are registered before a game
        // loads them.
        engine::RegisterComponent<Recorder>("Recorder");
        engine::RegisterComponent<Keeper>("Keeper");
        Recorder::journal = &journal;
        assets.Write("scenes/build.json", R"({"scenes": ["first", "second"]})");
        assets.Write("scenes/first.json", R"({"name": "first", "objects": [
            {"name": "Session", "components": [{"type": "Keeper"},
                                                {"type": "Recorder", "label": "session"}]},
            {"name": "Old", "components": [{"type": "Recorder", "label": "old"}]}]})");
        assets.Write("scenes/second.json", R"({"name": "second", "objects": [
            {"name": "New", "components": [{"type": "Recorder", "label": "new"}]}]})");
    }
    // The pointer is static but the journal belongs to the fixture, so it is reset before the
    // fixture goes away.
    void TearDown() override { Recorder::journal = nullptr; }

    std::vector<std::string> journal;
    TempFolder assets;
};

TEST_F(SceneLoad, RequestedSceneReplacesTheFirstAtTheEndOfTheFirstFrame) {
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start("second"));
    EXPECT_EQ(game.engine().ActiveScene()->Name(), "first");
    // Start has already woken the first scene's objects; this drops those hooks from the list.
    journal.clear();

    game.Step();
    // Frame 1 runs the first scene, then its objects go and the new ones wake at once.
    EXPECT_EQ(journal, (std::vector<std::string>{"session:Start", "old:Start", "session:Update",
                                                 "old:Update", "old:OnDisable", "old:OnDestroy",
                                                 "new:Awake", "new:OnEnable"}));
    EXPECT_EQ(game.engine().ActiveScene()->Name(), "second");
    journal.clear();
    game.Step();
    // The session gets no second Start because it is still the object from frame 1, while the new
    // object, woken last frame, gets its Start before its first FixedUpdate.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"new:Start", "session:FixedUpdate", "new:FixedUpdate",
                                        "session:Update", "new:Update"}));
}

TEST_F(SceneLoad, KeptObjectSurvivesEveryLoadAndIsStillFound) {
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start());
    // Indices count from zero in build.json, so 1 is "second". Going back to "first" builds
    // another Session, whose Keeper keeps that one as well.
    game.engine().LoadScene(1);
    game.Step();
    game.engine().LoadScene("first");
    game.Step();
    // The kept session and the first scene's own objects, one session copy per load.
    std::vector<std::string> paths;
    for (engine::GameObject* object : game.engine().AllObjects()) {
        paths.push_back(object->Path());
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"Session", "Session", "Old"}));
    EXPECT_EQ(game.engine().FindFirst<Keeper>()->gameObject().Path(), "Session");
}

TEST_F(SceneLoad, UnknownSceneIsRefused) {
    TestGame game(assets.Path());
    EXPECT_FALSE(game.Start("third"));
    // A refused start leaves the game usable, so the same one can start normally.
    ASSERT_TRUE(game.Start());
    EXPECT_FALSE(game.engine().LoadScene("third"));
    game.engine().LoadScene(5);
    EXPECT_FALSE(game.engine().LoadPending());
    EXPECT_TRUE(game.Logged("LoadScene: no scene with build index 5"));
}

}  // namespace
