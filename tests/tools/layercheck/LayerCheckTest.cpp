/*
 * Runs the include checker on a fixed source tree and on small trees written for each case, and
 * compares the complete list of faults. ReadLayers comes first and gives either the layers or an
 * error text; CheckTree then takes those layers, a name for the layer file to use in its messages,
 * and the source folder. Faults are compared as whole strings in order, so wording, line numbers
 * and sequence all matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "LayerCheck.hpp"

namespace {

namespace fs = std::filesystem;

using Faults = std::vector<std::string>;

// The fixture tree: high/High.cpp includes low/Low.hpp (looking down), low/Upward.cpp includes
// high/High.hpp (looking up).
TEST(LayerCheck, FindsTheOneUpwardIncludeOfTheFixtureTree) {
    const fs::path tree = LAYERCHECK_TREE;
    const auto read = layercheck::ReadLayers(tree / "layers.txt");
    // The variant holds layers or an error text. The assertion leaves the test before std::get
    // could throw on the wrong one, and the error text is fetched only when the assertion fails.
    ASSERT_TRUE(std::holds_alternative<layercheck::Layers>(read)) << std::get<std::string>(read);
    EXPECT_EQ(layercheck::CheckTree(std::get<layercheck::Layers>(read), "layers.txt", tree / "src"),
              Faults{"src/low/Upward.cpp:2: includes high/High.hpp: low (layer 1) may not "
                     "include high (layer 2), a higher layer"});
}

// The name becomes both a folder and part of the test name, so it must be unique and use only
// letters, digits and underscores.
struct Case {
    const char* name;
    const char* layers;
    std::map<std::string, std::string> files;
    Faults faults;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of Case; failures
// then show the name and not raw bytes.
void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

class LayerCheckCase : public ::testing::TestWithParam<Case> {};

// Each case is a tree written afresh: the layer file, then every file under src/.
TEST_P(LayerCheckCase, ReportsExactlyTheFaults) {
    const fs::path root =
        fs::path(::testing::TempDir()) / ("layercheck-" + std::string(GetParam().name));
    // A failed ASSERT below returns before the final clean-up, so leftovers are removed here as
    // well.
    fs::remove_all(root);
    fs::create_directories(root / "src");
    std::ofstream(root / "layers.txt") << GetParam().layers;
    for (const auto& [path, text] : GetParam().files) {
        // Paths such as a/deep/Inner.hpp need their folders first, as opening a stream creates
        // none.
        fs::create_directories((root / "src" / path).parent_path());
        std::ofstream(root / "src" / path) << text;
    }
    const auto read = layercheck::ReadLayers(root / "layers.txt");
    ASSERT_TRUE(std::holds_alternative<layercheck::Layers>(read)) << std::get<std::string>(read);
    EXPECT_EQ(layercheck::CheckTree(std::get<layercheck::Layers>(read), "layers.txt", root / "src"),
              GetParam().faults);
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, LayerCheckCase,
    ::testing::Values(
        Case{"down_beside_and_system_headers_pass",
             "a\nb\n",
             {{"a/A.hpp", "#pragma once\n"},
              {"a/deep/Inner.hpp", "#include \"../A.hpp\"\n"},
              {"b/B.cpp",
               "#include <vector>\n#include \"a/A.hpp\"\n#include \"B.hpp\"\n"
               "#include \"a/deep/Inner.hpp\"\n"},
              {"b/B.hpp", "#pragma once\n  #  include \"nowhere/Missing.hpp\"\n"}},
             {}},
        Case{"rooms_of_one_layer_include_neither",
             "a b\n",
             {{"a/A.hpp", "#pragma once\n"}, {"b/B.cpp", "// one line\n#include \"a/A.hpp\"\n"}},
             {"src/b/B.cpp:2: includes a/A.hpp: b (layer 1) may not include a (layer 1), a room "
              "beside it on the same layer"}},
        Case{"a_header_of_a_higher_layer_included_from_a_header",
             "# comment\n\nlow  # the bottom\nhigh\n",
             {{"high/H.hpp", "#pragma once\n"},
              {"low/L.hpp", "#pragma once\n#include \"high/H.hpp\"\n"}},
             {"src/low/L.hpp:2: includes high/H.hpp: low (layer 1) may not include high (layer "
              "2), a higher layer"}},
        Case{"a_folder_placed_nowhere_and_a_room_without_a_folder",
             "a\ngone\n",
             {{"a/A.hpp", "#pragma once\n"}, {"stray/S.cpp", "#include \"a/A.hpp\"\n"}},
             {"src/stray: a folder the layer file layers.txt places on no layer",
              "layers.txt:2: gone has no folder src/gone"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(LayerCheck, RefusesALayerFileThatNamesARoomTwice) {
    const fs::path file = fs::path(::testing::TempDir()) / "layercheck-twice.txt";
    std::ofstream(file) << "a\nb a\n";
    const auto read = layercheck::ReadLayers(file);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_EQ(std::get<std::string>(read), file.string() + ":2: a is already on line 1");
}

}  // namespace
