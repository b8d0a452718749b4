/*
 * Checks the loading of a glyph atlas from an image and a JSON file. One test bakes an atlas in
 * memory and compares it with the files on disk, through ExpectSameAtlas and ExpectSameGlyph. The
 * other keeps a good image beside a series of broken JSON files and expects each load to fail with
 * a single message that names the file at fault. Both find the real files through FontsDir.
 */
#include "platform/render/AtlasFile.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Without ASSETS_DIR the path is relative, so the tests must then be started from the directory
// that contains assets.
std::filesystem::path FontsDir() {
    const char* dir = std::getenv("ASSETS_DIR");
    return std::filesystem::path(dir != nullptr ? dir : "assets") / "fonts";
}

// Only advance gets GoogleTest's float tolerance of four units in the last place; the other fields
// must compare equal. The code point serves to label a failure.
void ExpectSameGlyph(const GlyphMetrics& a, const GlyphMetrics& b, std::uint32_t codePoint) {
    EXPECT_FLOAT_EQ(a.advance, b.advance) << codePoint;
    EXPECT_EQ(a.offset, b.offset) << codePoint;
    EXPECT_EQ(a.size, b.size) << codePoint;
    EXPECT_EQ(a.uvBottomLeft, b.uvBottomLeft) << codePoint;
    EXPECT_EQ(a.uvTopRight, b.uvTopRight) << codePoint;
}

void ExpectSameAtlas(const GlyphAtlas& a, const GlyphAtlas& b) {
    EXPECT_FLOAT_EQ(a.Line().ascender, b.Line().ascender);
    EXPECT_FLOAT_EQ(a.Line().lineHeight, b.Line().lineHeight);
    EXPECT_FLOAT_EQ(a.Line().distanceRange, b.Line().distanceRange);
    // Equal counts, plus the check that each glyph of a is in b, prove the two sets the same
    // without a second loop over b. A failed ASSERT leaves only this helper; the calling test goes
    // on.
    ASSERT_EQ(a.GlyphCount(), b.GlyphCount());
    for (const auto& [codePoint, metrics] : a.Glyphs()) {
        ASSERT_TRUE(b.Contains(codePoint)) << static_cast<std::uint32_t>(codePoint);
        ExpectSameGlyph(metrics, b.Find(codePoint), codePoint);
    }
    ExpectSameGlyph(a.Placeholder(), b.Placeholder(), 0);
    EXPECT_EQ(a.KerningPairs(), b.KerningPairs());
    EXPECT_EQ(a.Bitmap().width, b.Bitmap().width);
    EXPECT_EQ(a.Bitmap().height, b.Bitmap().height);
    // Compared inside EXPECT_TRUE, so a mismatch reports false and does not print texels.
    EXPECT_TRUE(a.Bitmap().texels == b.Bitmap().texels);
}

// The game starts from the shipped files; they must be what the current fonts and baking give,
// or text would be drawn from stale glyphs. Regenerate with: atlasgen assets/fonts
TEST(AtlasFile, ShippedAtlasMatchesAFreshBake) {
    const std::optional<GlyphAtlas> baked = GlyphAtlas::Bake(GlyphAtlasConfig{}, {});
    ASSERT_TRUE(baked.has_value());
    const std::optional<GlyphAtlas> shipped =
        LoadAtlas(FontsDir() / "atlas.png", FontsDir() / "atlas.json", {});
    ASSERT_TRUE(shipped.has_value());
    ExpectSameAtlas(*baked, *shipped);
}

TEST(AtlasFile, UnreadableFilesAreReportedByName) {
    // The process id keeps test processes that run side by side out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("atlas-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // A good image leaves the JSON as the only thing that can fail in the loop below.
    std::filesystem::copy_file(FontsDir() / "atlas.png", folder / "atlas.png",
                               std::filesystem::copy_options::overwrite_existing);
    struct Case {
        const char* json;  // nullptr: no file
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "No such file or directory"},
        {"{\"bakePixelSize\": 48", "not JSON"},
        {R"({"bakePixelSize": 48})", "key 'ascender' not found"},
        {R"({"bakePixelSize": 48, "ascender": 1, "descender": 1, "lineHeight": 1,
             "distanceRange": 8, "glyphs": [[65, 1]], "kerning": [], "placeholder": []})",
         "array index"},
        {R"({"bakePixelSize": 48, "ascender": 1, "descender": 1, "lineHeight": 1,
             "distanceRange": 8, "glyphs": [[]], "kerning": [], "placeholder": []})",
         "array index"},
        {R"({"bakePixelSize": 48, "ascender": 1, "descender": 1, "lineHeight": 1,
             "distanceRange": 8, "glyphs": [[-1, 1, 2, 3, 4, 5, 6, 7, 8, 9]], "kerning": [],
             "placeholder": []})",
         "code point -1 is not a Unicode code point"},
        {R"({"bakePixelSize": 0, "ascender": 1, "descender": 1, "lineHeight": 1,
             "distanceRange": 8, "glyphs": [], "kerning": [], "placeholder": []})",
         "bakePixelSize 0 is not positive"},
    };
    for (const Case& c : cases) {
        // Removed first so that the case without a file really has none, wherever it stands in the
        // table.
        std::filesystem::remove(folder / "atlas.json");
        if (c.json != nullptr) {
            // The temporary stream closes at the end of the statement, so the text is written out
            // before LoadAtlas reads it.
            std::ofstream(folder / "atlas.json") << c.json;
        }
        // The sink copies each text into a string, as a string_view need not stay valid after the
        // callback returns.
        std::vector<std::string> messages;
        const auto loaded =
            LoadAtlas(folder / "atlas.png", folder / "atlas.json",
                      [&](DiagnosticLevel, std::string_view text) { messages.emplace_back(text); });
        EXPECT_FALSE(loaded.has_value()) << c.message;
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find((folder / "atlas.json").string()), std::string::npos);
        EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
    }
    // atlas.json still holds the last case, with bakePixelSize 0. A single message naming none.png
    // therefore shows that the missing image is reported instead of the bad JSON.
    std::vector<std::string> messages;
    EXPECT_FALSE(
        LoadAtlas(folder / "none.png", folder / "atlas.json",
                  [&](DiagnosticLevel, std::string_view text) { messages.emplace_back(text); }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("none.png"), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
