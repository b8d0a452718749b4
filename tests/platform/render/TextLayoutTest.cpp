/*
 * Checks how LayOutText places glyphs: advances and kerning, scaling, line breaks, alignment, and
 * the handling of absent glyphs and invalid bytes. FixedFont supplies an atlas with round metrics
 * and keeps its warnings, and Style fills in the layout options. The tests lay out a short string
 * in a rectangle and compare glyph positions; y grows upwards, so later lines have smaller values.
 * LinesOf turns the positions back into lines, which lets the wrapping cases be written as text.
 */
#include "platform/render/TextLayout.hpp"

#include "platform/render/Utf8.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// A font where every glyph is a 10 x 10 px box advancing 10 px, except "i" (4 px), with one
// kerning pair (A, V) of -2 px, baked at 10 px, so sizes are easy to check by hand.
class FixedFont {
public:
    FixedFont() {
        // The loop stops before '~', which leaves that character without a glyph for the
        // missing-glyph test.
        for (char32_t c = U' '; c < U'~'; ++c) {
            Add(c, c == U'i' ? 4.0f : 10.0f);
        }
        for (char32_t c : std::u32string(U"Привет")) {
            Add(c, 10.0f);
        }
        FontLineMetrics line;
        line.bakePixelSize = 10.0f;
        // One line is 8 + 2 = 10 px tall from ascender to descender, while successive baselines
        // lie 12 px apart.
        line.ascender = 8.0f;
        line.descender = -2.0f;
        line.lineHeight = 12.0f;
        GlyphMetrics placeholder;
        // The placeholder's width of 6 differs from the 10 and 4 of real glyphs, so its use shows
        // up in the positions after it.
        placeholder.advance = 6.0f;
        placeholder.size = {6.0f, 8.0f};
        placeholder.uvTopRight = {0.5f, 0.5f};
        // The atlas is built last because it takes the finished glyph table, hence the optional.
        // Its sink holds a pointer to this font, so a FixedFont must not be copied or moved.
        atlas_.emplace(
            line, glyphs_, placeholder,
            std::unordered_map<std::uint64_t, float>{{GlyphAtlas::PairKey(U'A', U'V'), -2.0f}},
            AtlasBitmap{}, [this](DiagnosticLevel level, std::string_view text) {
                warnings_.push_back({level, std::string(text)});
            });
    }

    const GlyphAtlas& Atlas() const { return *atlas_; }
    const std::vector<std::pair<DiagnosticLevel, std::string>>& Warnings() const {
        return warnings_;
    }

private:
    void Add(char32_t c, float advance) {
        GlyphMetrics glyph;
        glyph.advance = advance;
        glyph.size = {advance, 10.0f};
        glyph.uvBottomLeft = {static_cast<float>(c) / 1000.0f, 0.0f};
        glyphs_[c] = glyph;
    }

    std::unordered_map<char32_t, GlyphMetrics> glyphs_;
    std::optional<GlyphAtlas> atlas_;
    std::vector<std::pair<DiagnosticLevel, std::string>> warnings_;
};

TextStyle Style(float pixelSize, HorizontalAlign h = HorizontalAlign::Left,
                VerticalAlign v = VerticalAlign::Top, bool wrap = true) {
    TextStyle style;
    style.pixelSize = pixelSize;
    style.alignment = {h, v};
    style.wrap = wrap;
    return style;
}

std::vector<float> GlyphLefts(const TextLayout& layout) {
    std::vector<float> lefts;
    for (const PlacedGlyph& glyph : layout.glyphs) {
        lefts.push_back(glyph.min.x);
    }
    return lefts;
}

TEST(TextLayout, AdvancesKernsAndScalesWithThePixelSize) {
    FixedFont font;
    const PixelRect rect{{0, 0}, {1000, 100}};
    const TextLayout small = LayOutText(font.Atlas(), "AVi", Style(10), rect);
    // A starts at 0, V at 10 - 2 = 8 because of the kerning pair, and i at 8 + 10 = 18. The 4 px
    // of i bring the width to 22.
    EXPECT_EQ(GlyphLefts(small), (std::vector<float>{0, 8, 18}));
    EXPECT_FLOAT_EQ(small.size.x, 22.0f);
    EXPECT_FLOAT_EQ(small.size.y, 10.0f);  // ascender to descender of one line

    const TextLayout doubled = LayOutText(font.Atlas(), "AVi", Style(20), rect);
    // Twice the bake size doubles advances and kerning alike: 2 * 8 = 16 and 2 * 18 = 36.
    EXPECT_EQ(GlyphLefts(doubled), (std::vector<float>{0, 16, 36}));
    EXPECT_FLOAT_EQ(doubled.glyphs[0].max.y - doubled.glyphs[0].min.y, 20.0f);
}

TEST(TextLayout, SpacesTakeRoomButDrawNothing) {
    FixedFont font;
    const TextLayout layout =
        LayOutText(font.Atlas(), "a b\tc", Style(10), PixelRect{{0, 0}, {1000, 100}});
    // The space moves b to 20 and the tab moves c to 40, so a tab takes the same 10 px as a space
    // even though this font has no glyph for it.
    EXPECT_EQ(GlyphLefts(layout), (std::vector<float>{0, 20, 40}));
}

struct WrapCase {
    const char* name;
    const char* text;
    float width;
    bool wrap;
    std::vector<std::u32string> lines;
};

// Starts a line when a glyph's bottom edge drops by more than half a pixel. This works because
// FixedFont's glyphs share the same bottom edge on a line. Spaces and empty lines leave no glyph
// and so do not appear in the result.
std::vector<std::u32string> LinesOf(const TextLayout& layout) {
    std::vector<std::u32string> lines;
    // Higher than any glyph here, so the first one opens a line and lines.back() is valid.
    float baseline = 1e9f;
    for (const PlacedGlyph& glyph : layout.glyphs) {
        if (glyph.min.y < baseline - 0.5f) {
            lines.emplace_back();
            baseline = glyph.min.y;
        }
        lines.back().push_back(glyph.codePoint);
    }
    return lines;
}

void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << c.name;
}

class WrapTest : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, BreaksWhereExpected) {
    FixedFont font;
    const WrapCase& c = GetParam();
    const TextLayout layout = LayOutText(
        font.Atlas(), c.text, Style(10, HorizontalAlign::Left, VerticalAlign::Top, c.wrap),
        PixelRect{{0, 0}, {c.width, 500}});
    EXPECT_EQ(LinesOf(layout), c.lines);
    // Lines stay within the width whenever one letter fits at all.
    if (c.wrap && c.width >= 10.0f) {
        EXPECT_LE(layout.size.x, c.width);
        for (const PlacedGlyph& glyph : layout.glyphs) {
            EXPECT_LE(glyph.max.x, c.width + 0.01f);
        }
    }
}

// At 10 px per character "tap to play" is 110 wide, and at 60 "tap to" fits exactly. In "ab    cd"
// the spaces run to 60 in a width of 40, and since the size must still be at most 40, trailing
// spaces do not count. Each Cyrillic word is 60 wide, so the second would start at 70 and has to
// wrap.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTest,
    testing::Values(
        WrapCase{"FitsOnOneLine", "tap to play", 110, true, {U"taptoplay"}},
        WrapCase{"BreaksAtTheLastSpaceThatFits", "tap to play", 60, true, {U"tapto", U"play"}},
        WrapCase{"ExactWidthStaysOnOneLine", "tap to play", 110, true, {U"taptoplay"}},
        WrapCase{"SpacesRunOverTheEdgeWithoutBreaking", "ab    cd", 40, true, {U"ab", U"cd"}},
        WrapCase{"LongWordBreaksBetweenLetters", "abcdefg", 30, true, {U"abc", U"def", U"g"}},
        WrapCase{"NarrowerThanOneLetter", "ab", 5, true, {U"a", U"b"}},
        WrapCase{"NewlinesAlwaysBreak", "a\nb", 1000, false, {U"a", U"b"}},
        WrapCase{"NoWrapRunsOn", "tap to play", 30, false, {U"taptoplay"}},
        WrapCase{"Cyrillic", "Привет Привет", 70, true, {U"Привет", U"Привет"}}),
    [](const testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

TEST(TextLayout, EmptyLinesStillTakeTheirHeight) {
    FixedFont font;
    const TextLayout layout =
        LayOutText(font.Atlas(), "a\n\nb", Style(10), PixelRect{{0, 0}, {100, 100}});
    EXPECT_EQ(layout.lineCount, 3);
    // Two baseline steps of 12 plus the 10 px of one line make 34. The empty middle line is also
    // why the two letters lie 24 px apart.
    EXPECT_FLOAT_EQ(layout.size.y, 2 * 12.0f + 10.0f);
    EXPECT_FLOAT_EQ(layout.glyphs[0].min.y - layout.glyphs[1].min.y, 24.0f);
}

struct AlignCase {
    const char* name;
    HorizontalAlign horizontal;
    VerticalAlign vertical;
    glm::vec2 firstGlyphMin;  // "ab" is 20 x 10 px; its box is 8 px above the baseline
};

void PrintTo(const AlignCase& c, std::ostream* out) {
    *out << c.name;
}

class AlignTest : public testing::TestWithParam<AlignCase> {};

TEST_P(AlignTest, PlacesTheBlockInTheRectangle) {
    FixedFont font;
    const AlignCase& c = GetParam();
    // Rectangle from (100, 200) to (200, 260).
    const TextLayout layout = LayOutText(font.Atlas(), "ab", Style(10, c.horizontal, c.vertical),
                                         PixelRect{{100, 200}, {100, 60}});
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(layout.glyphs[0].min.x, c.firstGlyphMin.x);
    EXPECT_FLOAT_EQ(layout.glyphs[0].min.y, c.firstGlyphMin.y);
}

// The block is 20 x 10 in a rectangle of 100 x 60. At the top the baseline is 260 - 8 = 252. In
// the middle the block spans 225 to 235, so the baseline is 235 - 8 = 227, and x is 100 + 80 / 2 =
// 140. At the bottom the descender rests on 200, which puts the baseline at 202, and right
// alignment gives 200 - 20 = 180.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlignTest,
    testing::Values(
        AlignCase{"TopLeft", HorizontalAlign::Left, VerticalAlign::Top, {100, 252}},
        AlignCase{"MiddleCentre", HorizontalAlign::Centre, VerticalAlign::Middle, {140, 227}},
        AlignCase{"BottomRight", HorizontalAlign::Right, VerticalAlign::Bottom, {180, 202}}),
    [](const testing::TestParamInfo<AlignCase>& info) { return info.param.name; });

TEST(TextLayout, EachLineIsAlignedOnItsOwn) {
    FixedFont font;
    const TextLayout layout = LayOutText(
        font.Atlas(), "abcd\nab", Style(10, HorizontalAlign::Right), PixelRect{{0, 0}, {100, 100}});
    ASSERT_EQ(layout.glyphs.size(), 6u);
    // The first line is 40 px wide and starts at 100 - 40 = 60; glyph 4 opens the second, 20 px
    // wide, at 80. Aligning the block as a whole would start both at 60.
    EXPECT_FLOAT_EQ(layout.glyphs[0].min.x, 60.0f);
    EXPECT_FLOAT_EQ(layout.glyphs[4].min.x, 80.0f);
}

TEST(TextLayout, MissingGlyphsBecomeBoxesAndWarnOncePerCodePoint) {
    FixedFont font;
    const PixelRect rect{{0, 0}, {1000, 100}};
    const TextLayout layout = LayOutText(font.Atlas(), "a~~\xE4\xB8\x80", Style(10), rect);
    // A second layout with the same atlas must add no warning: what has been reported is
    // remembered across calls.
    LayOutText(font.Atlas(), "~", Style(10), rect);
    ASSERT_EQ(layout.glyphs.size(), 4u);
    // Two boxes of 6 px follow the first letter: 10, then 16, then 22. The three-byte character
    // takes one box, not three.
    EXPECT_EQ(GlyphLefts(layout), (std::vector<float>{0, 10, 16, 22}));
    EXPECT_FLOAT_EQ(layout.glyphs[1].uvTopRight.x, 0.5f);  // the placeholder's box
    ASSERT_EQ(font.Warnings().size(), 2u);
    EXPECT_EQ(font.Warnings()[0].first, DiagnosticLevel::Warning);
    EXPECT_EQ(font.Warnings()[0].second, "No font has a glyph for U+007E; drawing a box instead");
    EXPECT_EQ(font.Warnings()[1].second, "No font has a glyph for U+4E00; drawing a box instead");
}

TEST(TextLayout, InvalidBytesDrawTheReplacementGlyphWithoutCrashing) {
    FixedFont font;
    const TextLayout layout =
        LayOutText(font.Atlas(), "a\xFF\xC0", Style(10), PixelRect{{0, 0}, {1000, 100}});
    ASSERT_EQ(layout.glyphs.size(), 3u);
    // Both bad bytes yield a glyph of their own, and the glyph keeps the replacement code point
    // whatever box is drawn for it.
    EXPECT_EQ(layout.glyphs[1].codePoint, kReplacementCharacter);
}

}  // namespace
}  // namespace engine
