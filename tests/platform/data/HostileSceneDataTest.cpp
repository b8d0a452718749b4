/*
 * Feeds damaged or extreme scene files to the loader and checks the exact error lines it logs. The
 * fixture writes a main scene into a temporary folder, starts a game on it and returns the error
 * lines; the table of cases and the larger tests build their JSON on top of that. They cover
 * numbers out of range, deep nesting, unprintable or huge text, templates that multiply, and
 * reference paths. The final test loads well and then pushes a collider out of range while the
 * game runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestGame.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/SphereCollider.hpp"

// Files a broken exporter, a bad merge or a modder could ship: each is refused with one line
// naming the file, the object and the field, before the first frame, and never crashes.
namespace {

using testing_support::TempFolder;
using testing_support::TestGame;

class Knobs : public engine::Component {
public:
    // The minimum of 0 does not hide a range error: 18446744073709551615 is 2^64 - 1, which cut to
    // 32 bits would be -1, yet the expected message is about the 32-bit range, not the minimum.
    int count = 0;
    // JSON numbers are read as doubles, so 1e39 parses but is above the largest float, about
    // 3.4e38, and has to be refused when it is stored here.
    float weight = 0.0F;
    // 4294967299 is 2^32 + 3 and would silently become 3 if it were cut to 32 bits.
    engine::Vector2Int range{0, 0};
    // The list case uses -2147483649, one below the smallest 32-bit integer. The message carries
    // the index of the bad element, as in steps[1].
    std::vector<int> steps;
    // An error inside a vector in a list carries both indices: points[1][2] is the third number of
    // the second point.
    std::vector<engine::Vector3> points;
    engine::Ref<engine::GameObject> target;
    engine::TemplateRef prefab;

    static void Reflect(engine::TypeBuilder<Knobs>& type) {
        type.Field("count", &Knobs::count, engine::AtLeast(0))
            .Field("weight", &Knobs::weight)
            .Field("range", &Knobs::range)
            .Field("steps", &Knobs::steps)
            .Field("points", &Knobs::points)
            .Field("target", &Knobs::target)
            .Field("prefab", &Knobs::prefab);
    }
};

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// A chain of objects, each the only child of the one before.
std::string NestedChildren(int depth) {
    // The depth has to be at least 1, since the last step cuts a piece off the end of the opening
    // text.
    std::string open;
    std::string close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    // The innermost object has no children, so its opening loses the children key and one closing
    // pair is dropped. For a depth of 2 this gives {"name": "N", "children": [{"name": "N"}]}.
    return open.substr(0, open.size() - std::string(R"(, "children": [)").size()) + "}" +
           close.substr(2);
}

struct HostileCase {
    std::string name;
    std::string objects;
    std::string error;
};

// GoogleTest calls this to print a parameter. Without it a failure would dump the raw bytes of the
// struct.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

// The same fixture serves TEST_P and TEST_F tests. GetParam may be used only in the TEST_P one, as
// the others run without a parameter.
class HostileSceneData : public ::testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override {
        engine::RegisterComponent<Knobs>("Knobs");
        assets.Write("scenes/build.json", R"({"scenes": ["main"]})");
    }
    void WriteMain(const std::string& objects) const {
        // The argument is spliced in between the brackets, so it may hold several objects
        // separated by commas, or text that is not valid JSON at all.
        assets.Write("scenes/main.json", R"({"name": "main", "objects": [)" + objects + "]}");
    }
    // Starts the game on the scene and answers its error lines.
    std::vector<std::string> RefusedWith(const std::string& objects) const {
        WriteMain(objects);
        // The log is read from this game alone, so the lines of one refused scene do not mix with
        // those of another.
        TestGame game(assets.Path());
        EXPECT_FALSE(game.Start());
        return game.LogTexts(engine::LogLevel::Error);
    }

    TempFolder assets;
};

TEST_P(HostileSceneData, IsRefusedWithOneLine) {
    const HostileCase& c = GetParam();
    const auto errors = RefusedWith(c.objects);
    // The wanted line must match in full, but other error lines may stand beside it.
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end())
        << "wanted: " << c.error << "\ngot: " << testing::PrintToString(errors);
}

// Opens an object A with one Knobs component and stops after the comma, so a case adds its field
// and closes with }]}.
const std::string kKnobs = R"({"name": "A", "components": [{"type": "Knobs", )";

// The cases separate limits that lie close together. 1e400 does not fit a double, so parsing fails
// and the line names the file, not a field. Forty nested arrays pass the file limit of 200 levels
// but break the limit of 32 for one value. Seventy nested objects take about 140 JSON levels, also
// under 200, so the limit of 64 objects catches them; the path in that line has 64 names. Control
// bytes must appear escaped in the log. The case name becomes part of the test name, so it has to
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileSceneData,
    ::testing::Values(
        HostileCase{"NumberBeyondDouble", kKnobs + R"("weight": 1e400}]})",
                    "scenes/main.json: (root): (file): malformed JSON: "
                    "[json.exception.out_of_range.406] number overflow parsing '1e400'"},
        HostileCase{"FloatBeyondFloat", kKnobs + R"("weight": 1e39}]})",
                    "scenes/main.json: A: Knobs.weight: expected a number within the float "
                    "range, got 1e+39"},
        HostileCase{"PositionBeyondFloat", R"({"name": "A", "position": [0, -1e39, 0]})",
                    "scenes/main.json: A: position[1]: expected a number within the float range, "
                    "got -1e+39"},
        HostileCase{"VectorInListBeyondFloat", kKnobs + R"("points": [[0, 0, 0], [1, 2, 4e38]]}]})",
                    "scenes/main.json: A: Knobs.points[1][2]: expected a number within the float "
                    "range, got 4e+38"},
        HostileCase{"ColliderRadiusBeyondFloat",
                    R"({"name": "A", "components": [{"type": "SphereCollider", "radius": 1e39}]})",
                    "scenes/main.json: A: SphereCollider.radius: expected a number within the "
                    "float range, got 1e+39"},
        HostileCase{"UnsignedThatWouldWrapToMinusOne",
                    kKnobs + R"("count": 18446744073709551615}]})",
                    "scenes/main.json: A: Knobs.count: expected a 32-bit integer, got "
                    "18446744073709551615"},
        HostileCase{"VectorElementThatWouldWrap", kKnobs + R"("range": [4294967299, 7]}]})",
                    "scenes/main.json: A: Knobs.range[0]: expected a 32-bit integer, got "
                    "4294967299"},
        HostileCase{"ListElementBeyondInt", kKnobs + R"("steps": [1, -2147483649]}]})",
                    "scenes/main.json: A: Knobs.steps[1]: expected a 32-bit integer, got "
                    "-2147483649"},
        HostileCase{
            "ValueFiftyThousandArraysDeep",
            kKnobs + R"("steps": )" + std::string(50000, '[') + std::string(50000, ']') + "}]}",
            "scenes/main.json: (root): (file): nested more than 200 levels deep"},
        HostileCase{"ValueDeeperThanThirtyTwo",
                    kKnobs + R"("steps": )" + std::string(40, '[') + std::string(40, ']') + "}]}",
                    "scenes/main.json: A: Knobs.steps: value nested more than 32 levels deep"},
        HostileCase{"ThirtyThousandNestedChildren", NestedChildren(30000),
                    "scenes/main.json: (root): (file): nested more than 200 levels deep"},
        HostileCase{"SeventyNestedChildren", NestedChildren(70),
                    "scenes/main.json: " + Repeated("N/", 63) +
                        "N: children: objects nested more than 64 levels deep"},
        HostileCase{"ControlBytesInAKey", R"({"name": "A", "col\u001b[2Jour": 1})",
                    "scenes/main.json: A: col\\x1b[2Jour: unknown key"},
        HostileCase{"ControlBytesInAComponentName",
                    R"({"name": "A", "components": [{"type": "Bad\u0007\"Type"}]})",
                    "scenes/main.json: A: components[0]: unknown component \"Bad\\x07\\\"Type\""}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

TEST_F(HostileSceneData, AHugeKeyOrValueIsQuotedAsAShortPrefix) {
    // Ten mebibytes of one letter, used as a key and as a value, so a message that quoted either
    // in full would be just as large.
    const std::string huge(10 * 1024 * 1024, 'k');
    const auto errors = RefusedWith(R"({"name": "A", ")" + huge + R"(": 1, "components": [
        {"type": "Knobs", "steps": ")" +
                                    huge + R"("}]})");
    // Both faults are reported in one load: the unknown key does not stop the component from being
    // checked.
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_EQ(errors[0], "scenes/main.json: A: " + std::string(60, 'k') + "...: unknown key");
    // The opening quote counts towards the 40 characters kept from a value, which leaves 39
    // letters before the dots. A key is cut at 60.
    EXPECT_EQ(errors[1], "scenes/main.json: A: Knobs.steps: expected a list, got \"" +
                             std::string(39, 'k') + "...");
}

TEST_F(HostileSceneData, ABadNumberInATemplateIsReportedInTheTemplate) {
    assets.Write("templates/bad.json", R"({"name": "Bad", "scale": [1, 1, 1e400]})");
    // The scene itself is well formed, so the error has to name the template file that holds the
    // number, not the scene that uses it.
    const auto errors = RefusedWith(R"({"name": "A", "template": "templates/bad.json"})");
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "templates/bad.json: (root): (file): malformed JSON: "
                        "[json.exception.out_of_range.406] number overflow parsing '1e400'"),
              errors.end())
        << testing::PrintToString(errors);
}

// Each template holds two copies of the next: 2^21 objects from 21 small files.
TEST_F(HostileSceneData, TemplatesThatExpandExponentiallyAreCappedWithTheirChainNamed) {
    constexpr int kFiles = 21;
    for (int i = 0; i < kFiles; ++i) {
        // The last file is a leaf and does not use this name, so no file t21 is needed.
        const std::string next = "templates/t" + std::to_string(i + 1) + ".json";
        assets.Write("templates/t" + std::to_string(i) + ".json",
                     i + 1 == kFiles
                         ? R"({"name": "Leaf"})"
                         : R"({"name": "T", "children": [{"name": "L", "template": ")" + next +
                               R"("}, {"name": "R", "template": ")" + next + R"("}]})");
    }
    const auto errors = RefusedWith(R"({"name": "A", "template": "templates/t0.json"})");
    // Only the start of the chain is compared, because the object path before it and the end of
    // the chain depend on where the count ran out.
    const auto capped = std::find_if(errors.begin(), errors.end(), [](const std::string& line) {
        return line.find(
                   ": more than 100000 objects in one load (scenes/main.json > "
                   "templates/t0.json > templates/t1.json > ") != std::string::npos;
    });
    EXPECT_NE(capped, errors.end()) << testing::PrintToString(errors);
    // The cap must stop the expansion as a whole. If each remaining branch reported it again, the
    // log would grow with the tree.
    EXPECT_LT(errors.size(), 100U);
}

// Binding resolves paths the way a walk down the tree does: the first child of a name, and
// among roots of one name the first that has the rest of the path.
TEST_F(HostileSceneData, ReferencePathsResolveLikeAWalkDownTheTree) {
    // "R/Y/" passes over the first R, which has no Y, and the slash at the end does no harm.
    // "R/Y/Z" fails although a Z exists: the walk takes the first Y under the second R, and that
    // one has no children. So B alone gives an error.
    WriteMain(R"({"name": "R", "children": [{"name": "X"}]},
                 {"name": "R", "children": [{"name": "Y"}, {"name": "Y", "children": [{"name": "Z"}]}]},
                 {"name": "A", "components": [{"type": "Knobs", "target": "R/Y/"}]},
                 {"name": "B", "components": [{"type": "Knobs", "target": "R/Y/Z"}]})");
    TestGame game(assets.Path());
    EXPECT_FALSE(game.Start());
    EXPECT_EQ(
        game.LogTexts(engine::LogLevel::Error),
        std::vector<std::string>{"scenes/main.json: B: Knobs.target: no object at \"R/Y/Z\""});

    WriteMain(R"({"name": "R", "children": [{"name": "X"}]},
                 {"name": "R", "children": [{"name": "Y"}]},
                 {"name": "A", "components": [{"type": "Knobs", "target": "R/Y/"}]})");
    TestGame second(assets.Path());
    ASSERT_TRUE(second.Start());
    const engine::Scene& scene = *second.engine().ActiveScene();
    EXPECT_EQ(scene.Find("A")->GetComponent<Knobs>()->target.Get(), scene.Find("R/Y"));
}

// A collider scaled beyond what the physics world can hold stays out of it, with one line.
TEST_F(HostileSceneData, AColliderScaledOutOfReachIsLeftOutOfPhysics) {
    WriteMain(R"({"name": "Ball", "components": [{"type": "SphereCollider", "radius": 1}]},
                 {"name": "Other", "position": [5, 0, 0], "components": [{"type": "SphereCollider", "radius": 1}]})");
    TestGame game(assets.Path());
    ASSERT_TRUE(game.Start());
    game.Step(2);
    engine::GameObject* ball = game.engine().ActiveScene()->Find("Ball");
    // The collider is already in the physics world when it grows. 1e20 is far beyond 1e12, 3e38 is
    // close to the largest float, and infinity is not finite.
    for (const float scale : {1e20F, 3e38F, std::numeric_limits<float>::infinity()}) {
        ball->transform().SetLocalScale(engine::Vector3(scale));
        game.Step(3);
    }
    // Nine frames at three bad scales give a single line, so the error is not repeated each frame
    // or for each new scale.
    EXPECT_EQ(game.LogTexts(engine::LogLevel::Error),
              std::vector<std::string>{"Ball: SphereCollider: world bounds are not finite or "
                                       "beyond 1e12; left out of physics"});
    // A return to normal size brings the collider back without a reload. The ray falls along the y
    // axis through the origin, so it meets Ball and misses Other at x = 5.
    ball->transform().SetLocalScale(engine::Vector3(1.0F));
    game.Step(3);
    engine::PhysicsWorld& physics = *game.engine().System<engine::PhysicsWorld>();
    const auto hit = physics.Raycast(engine::Ray{{0, 10, 0}, {0, -1, 0}}, 100.0F);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().Name(), "Ball");
}

}  // namespace
