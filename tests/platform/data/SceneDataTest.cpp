/*
 * Checks the way from scene files to live components and back out to a dump. Settings has fields
 * of many kinds plus an operation; the fixture registers it and writes a scene list and a block
 * template, and each test supplies its own main scene. One group of tests loads good data and
 * compares fields and bound references, another expects exact error lines and a failed start, and
 * the last two read the JSON that DumpScene makes from a running game.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TestGame.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/data/SceneData.hpp"
#include "platform/data/SceneDump.hpp"

namespace {

using testing_support::TempFolder;
using testing_support::TestGame;

enum class Shape { BOX, BALL };

}  // namespace

// A specialization has to be declared in a namespace that encloses engine, so the unnamed
// namespace is closed above and opened again below. It must also come before Settings, whose shape
// field needs it.
template <>
struct engine::EnumNames<Shape> {
    // These strings are the spellings accepted in scene files and written to a dump. An error
    // lists them in this order: "expected one of BOX, BALL".
    static constexpr std::array<std::pair<std::string_view, Shape>, 2> kNames{
        {{"BOX", Shape::BOX}, {"BALL", Shape::BALL}}};
};

namespace {

// One field of every kind scene data can hold.
class Settings : public engine::Component {
public:
    int count = 1;
    float speed = 0.0F;
    bool on = false;
    std::string label;
    Shape shape = Shape::BOX;
    engine::Vector2Int range{0, 0};
    engine::Vector3 offset{0.0F};
    std::vector<int> steps;
    // Scene files give a reference as an object path, which is resolved to the object itself when
    // the scene is bound.
    engine::Ref<engine::GameObject> target;
    // Also written as an object path, but bound to the Settings component on that object; an
    // object without one is an error.
    engine::Ref<Settings> partner;
    engine::TemplateRef prefab;
    std::vector<engine::OperationBinding> onClick;
    // Not registered in Reflect; it only counts how often the operation ran.
    int pings = 0;

    static void Reflect(engine::TypeBuilder<Settings>& type) {
        // The registered names are the keys in the files and the names in error lines, as in
        // Settings.count. A value outside the limits is refused, not clamped: 0 is below the
        // minimum 1, and a speed of 11 is above the maximum 10.
        type.Field("count", &Settings::count, engine::AtLeast(1))
            .Field("speed", &Settings::speed, engine::Between(0.0, 10.0))
            .Field("on", &Settings::on)
            .Field("label", &Settings::label)
            .Field("shape", &Settings::shape)
            .Field("range", &Settings::range)
            .Field("offset", &Settings::offset)
            .Field("steps", &Settings::steps)
            .Field("target", &Settings::target)
            .Field("partner", &Settings::partner)
            .Field("prefab", &Settings::prefab)
            .Field("onClick", &Settings::onClick)
            .Operation("Ping", &Settings::Ping);
    }
    void Ping() { ++pings; }
};

class SceneDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterComponent<Settings>("Settings");
        assets.Write("scenes/build.json", R"({"scenes": ["main"]})");
        // The target path starts with the template's own root name. A copy called "Copy" in a
        // scene still has to bind it to Copy/Top, so the path is resolved inside the copy and not
        // by its new name.
        assets.Write("templates/block.json", R"({"name": "Block", "tag": "Ground",
            "components": [{"type": "Settings", "target": "Block/Top", "count": 3}],
            "children": [{"name": "Top", "position": [0, 1, 0]}]})");
    }
    void WriteMain(const std::string& objects) {
        // Replaces the main scene of an earlier call, so one test can go through many scenes in
        // the same folder.
        assets.Write("scenes/main.json", R"({"name": "main", "objects": [)" + objects + "]}");
    }

    TempFolder assets;
};

TEST_F(SceneDataTest, EveryKindOfSettingLoadsAndReferencesBindInAnyOrder) {
    // A refers to B and B/Child, which come later in the file, so references can be bound only
    // after all objects have been made.
    WriteMain(R"(
        {"name": "A", "components": [{"type": "Settings", "count": 4, "speed": 2.5, "on": true,
            "label": "Привет", "shape": "BALL", "range": [3, 7], "offset": [1, 2, 3],
            "steps": [1, 2, 3], "target": "B/Child", "partner": "B", "prefab": "templates/block.json",
            "onClick": [{"object": "B", "component": "Settings", "operation": "Ping"}]}]},
        {"name": "B", "components": [{"type": "Settings"}], "children": [{"name": "Child"}]},
        {"name": "Copy", "template": "templates/block.json", "position": [5, 0, 0]})");
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start()) << testing::PrintToString(game.LogTexts());
    auto& scene = *game.engine().ActiveScene();
    auto* a = scene.Find("A")->GetComponent<Settings>();
    auto* b = scene.Find("B")->GetComponent<Settings>();
    EXPECT_EQ(a->count, 4);
    EXPECT_FLOAT_EQ(a->speed, 2.5F);
    EXPECT_TRUE(a->on);
    EXPECT_EQ(a->label, "Привет");
    EXPECT_EQ(a->shape, Shape::BALL);
    EXPECT_EQ(a->range, engine::Vector2Int(3, 7));
    EXPECT_EQ(a->offset, engine::Vector3(1, 2, 3));
    EXPECT_EQ(a->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(a->target.Get(), scene.Find("B/Child"));
    EXPECT_EQ(a->partner.Get(), b);
    // The template is dereferenced further down, so the test stops here if it did not load.
    ASSERT_TRUE(a->prefab);
    ASSERT_EQ(a->onClick.size(), 1U);
    // Calling the binding shows that it reached the component on B, not just that its text was
    // read.
    a->onClick[0].Call();
    EXPECT_EQ(b->pings, 1);

    // A template copy binds its references inside itself.
    engine::GameObject* copy = scene.Find("Copy");
    // The scene gives the copy a name and a position of its own, while the tag still comes from
    // the template.
    EXPECT_EQ(copy->TemplateName(), "templates/block.json");
    EXPECT_EQ(copy->GetComponent<Settings>()->target.Get(), scene.Find("Copy/Top"));
    EXPECT_EQ(copy->Tag(), "Ground");

    // Instantiating at run time has to bind references inside the new copy just as loading does.
    engine::GameObject* made =
        engine::Instantiate(game.engine(), *a->prefab, {0, 0, 9}, engine::FromEuler({0, 90, 0}));
    ASSERT_NE(made, nullptr);
    // Top sits at (0, 1, 0), on the axis of the 90 degree yaw, so the turn does not move it and
    // only the new position is added.
    EXPECT_TRUE(engine::SamePoint(made->FindChild("Top")->transform().Position(), {0, 1, 9}));
    EXPECT_EQ(made->GetComponent<Settings>()->target.Get(), made->FindChild("Top"));
}

// Every broken input fails the load with one line naming the file, the object, the field.
TEST_F(SceneDataTest, BrokenSceneDataIsReportedAndRefused) {
    struct Case {
        std::string objects;
        std::string error;
    };
    // Each entry breaks one thing, which shows how a line is built: the file, the object's path
    // with slashes, then Component.field, with an index in brackets for list items. An object
    // without a name has no path, so it is reported under (root). A bad value is quoted as compact
    // JSON, [1,2] for an input of [1, 2].
    const std::vector<Case> cases = {
        {R"({"name": "A", "components": [{"type": "Nope"}]})",
         "scenes/main.json: A: components[0]: unknown component \"Nope\""},
        {R"({"name": "A", "components": [{"type": "Settings", "colour": 1}]})",
         "scenes/main.json: A: Settings.colour: unknown field of Settings"},
        {R"({"name": "A", "components": [{"type": "Settings", "count": "two"}]})",
         "scenes/main.json: A: Settings.count: expected a 32-bit integer, got \"two\""},
        {R"({"name": "A", "components": [{"type": "Settings", "count": 0}]})",
         "scenes/main.json: A: Settings.count: value 0 is below the minimum 1"},
        {R"({"name": "A", "components": [{"type": "Settings", "speed": 11}]})",
         "scenes/main.json: A: Settings.speed: value 11 is above the maximum 10"},
        {R"({"name": "A", "components": [{"type": "Settings", "shape": "CONE"}]})",
         "scenes/main.json: A: Settings.shape: expected one of BOX, BALL, got \"CONE\""},
        {R"({"name": "A", "components": [{"type": "Settings", "steps": [1, "x"]}]})",
         "scenes/main.json: A: Settings.steps[1]: expected a 32-bit integer, got \"x\""},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Settings", "target": "Gone"}]}]})",
         "scenes/main.json: A/B: Settings.target: no object at \"Gone\""},
        {R"({"name": "A", "components": [{"type": "Settings", "partner": "B"}]}, {"name": "B"})",
         "scenes/main.json: A: Settings.partner: the object at \"B\" has no Settings"},
        {R"({"name": "A", "components": [{"type": "Settings", "onClick": [{"object": "A", "component": "Settings", "operation": "Pong"}]}]})",
         "scenes/main.json: A: Settings.onClick[0]: Settings has no operation \"Pong\""},
        {R"({"name": "A", "components": [{"type": "Settings", "prefab": "templates/none.json"}]})",
         "scenes/main.json: A: Settings.prefab: template \"templates/none.json\" could not be "
         "loaded"},
        {R"({"name": "A", "position": [1, 2]})",
         "scenes/main.json: A: position: expected an array of 3 numbers, got [1,2]"},
        {R"({"name": "A", "colour": "red"})", "scenes/main.json: A: colour: unknown key"},
        {R"({"tag": "x"})", "scenes/main.json: (root): name: every object needs a non-empty name"},
    };
    for (const Case& c : cases) {
        WriteMain(c.objects);
        // A new game for each case starts with an empty log, so an earlier case cannot supply the
        // wanted line.
        TestGame game(assets.Path());
        EXPECT_FALSE(game.Start()) << c.objects;
        const auto errors = game.LogTexts(engine::LogLevel::Error);
        // The line must match in full, but further error lines are allowed.
        EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end())
            << "wanted: " << c.error << "\ngot: " << testing::PrintToString(errors);
    }
}

TEST_F(SceneDataTest, MissingOrMalformedFilesAreReported) {
    TempFolder empty;
    TestGame missing(empty.Path());
    EXPECT_FALSE(missing.Start());
    // Stops the test before the first line is read from an empty list.
    ASSERT_FALSE(missing.LogTexts(engine::LogLevel::Error).empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the message is left out of the comparison.
    EXPECT_EQ(missing.LogTexts(engine::LogLevel::Error)[0].rfind(
                  "scenes/build.json: (root): (file): cannot open", 0),
              0U);

    // The text ends inside the object list, as a half-written file would.
    assets.Write("scenes/main.json", R"({"name": "main", "objects": [)");
    TestGame malformed(assets.Path());
    EXPECT_FALSE(malformed.Start());
    EXPECT_EQ(malformed.LogTexts(engine::LogLevel::Error)[0].rfind(
                  "scenes/main.json: (root): (file): malformed JSON", 0),
              0U);
}

TEST_F(SceneDataTest, DumpListsObjectsWithPoseTemplateAndSettings) {
    // Root is turned by 90 degrees and Leaf is inactive, so the dump has to show world poses and
    // still list an object that is switched off.
    WriteMain(R"({"name": "Root", "position": [1, 0, 0], "euler": [0, 90, 0],
                  "components": [{"type": "Settings", "label": "x", "partner": "Root"}],
                  "children": [{"name": "Leaf", "active": false, "position": [1, 0, 0]}]},
                 {"name": "Copy", "template": "templates/block.json"})");
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start());
    game.Step(3);
    const nlohmann::json dump = engine::DumpScene(game.engine());
    EXPECT_EQ(dump["scene"], "main");
    EXPECT_EQ(dump["frame"], 3);
    // Three steps of 1/60 s make 0.05 s.
    EXPECT_NEAR(dump["time"].get<double>(), 0.05, 1e-6);
    const auto& objects = dump["objects"];
    // Parents come right before their children: Root, Root/Leaf, Copy, Copy/Top. The indices below
    // rely on this order.
    ASSERT_EQ(objects.size(), 4U);
    EXPECT_EQ(objects[1]["path"], "Root/Leaf");
    EXPECT_EQ(objects[1]["active"], false);
    EXPECT_EQ(objects[1]["activeInHierarchy"], false);
    // The pose is in world space: Leaf's local (1, 0, 0) turns to (0, 0, -1) under Root's yaw, and
    // Root's position makes it (1, 0, -1). The yaw of 90 checked next is Root's as well.
    EXPECT_NEAR(objects[1]["position"][2].get<float>(), -1.0F, 1e-5F);
    EXPECT_NEAR(objects[1]["euler"][1].get<float>(), 90.0F, 1e-3F);
    EXPECT_EQ(objects[0]["components"]["Settings"]["label"], "x");
    // A reference is written as the path of its object and an enum as its name, the same forms
    // that a scene file uses.
    EXPECT_EQ(objects[0]["components"]["Settings"]["partner"], "Root");
    EXPECT_EQ(objects[0]["components"]["Settings"]["shape"], "BOX");
    EXPECT_EQ(objects[2]["template"], "templates/block.json");
    EXPECT_EQ(objects[3]["path"], "Copy/Top");
    // Only the root of a template copy carries the template's file name; its children have null.
    EXPECT_TRUE(objects[3]["template"].is_null());
}

}  // namespace

namespace {

// Designers read the layout off a dump: window pixels from the top-left corner, for what a
// layout placed and for nothing hidden or outside a canvas.
TEST_F(SceneDataTest, DumpGivesPlacedUiObjectsTheirRectangleFromTheTopLeft) {
    WriteMain(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                   {"name": "Corner", "components": [{"type": "RectTransform",
                     "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                     "size": [200, 100], "position": [40, -20]}]},
                   {"name": "Hidden", "active": false,
                    "components": [{"type": "RectTransform"}]}]},
                 {"name": "World"})");
    TestGame game(assets.Path());
    // The size is set before the game starts, so the layout is made for this window from the first
    // frame.
    game.input().SetScreenSize({540, 960});
    ASSERT_TRUE(game.Start());
    game.Step();
    const nlohmann::json dump = engine::DumpScene(game.engine());
    // Keyed by path, so the checks do not depend on the order of the list.
    std::map<std::string, nlohmann::json> byPath;
    for (const auto& object : dump["objects"]) {
        byPath[object["path"]] = object;
    }
    // The four numbers are x, y, width and height. At this window size a layout unit is half a
    // pixel: 200 by 100 becomes 100 by 50, and 40 to the right becomes 20. Layout y points up, so
    // -20 from the top edge becomes 10 pixels down.
    EXPECT_EQ(byPath["Canvas/Corner"]["screenRect"], nlohmann::json({20.0, 10.0, 100.0, 50.0}));
    EXPECT_FALSE(byPath["Canvas/Hidden"].contains("screenRect"));
    EXPECT_FALSE(byPath["World"].contains("screenRect"));
    EXPECT_FALSE(byPath["Canvas"].contains("screenRect"));
}

}  // namespace
