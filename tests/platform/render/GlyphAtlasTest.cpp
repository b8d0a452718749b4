/*
 * Bakes glyph atlases from real fonts and checks their coverage, distance values, baseline and use
 * in text layout. The fixture's tests share one atlas and one message list, both static and filled
 * once before the first of them runs. Each of those tests first asserts that the bake succeeded,
 * because the accessor does not check. The last two tests bake their own atlases to see how
 * missing fonts are reported.
 */
#include "platform/render/GlyphAtlas.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/TextLayout.hpp"

namespace engine {
namespace {

using Messages = std::vector<std::pair<DiagnosticLevel, std::string>>;

// The list is captured by reference and must outlive the returned sink.
DiagnosticSink Recorder(Messages& messages) {
    return [&messages](DiagnosticLevel level, std::string_view text) {
        messages.emplace_back(level, std::string(text));
    };
}

// Scales uv to whole texels by truncation: in a bitmap 1024 wide, u = 0.5 reads column 512. A
// coordinate of exactly 1 would land one past the last column or row.
std::uint8_t TexelAt(const GlyphAtlas& atlas, glm::vec2 uv) {
    const AtlasBitmap& bitmap = atlas.Bitmap();
    const int x = static_cast<int>(uv.x * static_cast<float>(bitmap.width));
    const int y = static_cast<int>(uv.y * static_cast<float>(bitmap.height));
    return bitmap.texels[static_cast<std::size_t>(y * bitmap.width + x)];
}

// Baking takes a moment; every test here reads the same atlas.
class BakedAtlasTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        atlas_ = new std::optional<GlyphAtlas>(
            GlyphAtlas::Bake(GlyphAtlasConfig{}, Recorder(messages_)));
    }
    static void TearDownTestSuite() {
        delete atlas_;
        atlas_ = nullptr;
    }
    // Dereferences the pointer and then the optional, which is undefined if the bake failed.
    static const GlyphAtlas& Atlas() { return **atlas_; }

    static inline std::optional<GlyphAtlas>* atlas_ = nullptr;
    static inline Messages messages_;
};

TEST_F(BakedAtlasTest, CoversLatinCyrillicDigitsAndPunctuationWithoutComplaint) {
    ASSERT_TRUE(atlas_->has_value());
    EXPECT_TRUE(messages_.empty());
    // The u32string leaves out the literal's closing zero, which a loop over the bare array would
    // also look up.
    for (char32_t c : std::u32string(U"AZaz09!?.,:%+-\"'()ЁЖЯёжя№€–—…«»\uFFFD")) {
        EXPECT_TRUE(Atlas().Contains(c)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_GT(Atlas().Line().lineHeight, Atlas().Line().ascender);
    // Heights are measured upwards from the baseline, so the descender is negative.
    EXPECT_LT(Atlas().Line().descender, 0.0f);
}

TEST_F(BakedAtlasTest, DistanceFieldIsInsideAtAStrokeAndOutsideInTheMargin) {
    ASSERT_TRUE(atlas_->has_value());
    // "I" has a stroke through the middle of its box, while the box corners fall in the margin
    // around the outline.
    const GlyphMetrics& stem = Atlas().Find(U'I');
    const glm::vec2 centre = (stem.uvBottomLeft + stem.uvTopRight) * 0.5f;
    EXPECT_GT(TexelAt(Atlas(), centre), 160);
    EXPECT_LT(TexelAt(Atlas(), stem.uvTopRight), 100);
    EXPECT_LT(TexelAt(Atlas(), stem.uvBottomLeft), 100);
}

TEST_F(BakedAtlasTest, GlyphsSitOnTheBaseline) {
    ASSERT_TRUE(atlas_->has_value());
    const float range = Atlas().Line().distanceRange;
    // The bitmap box reaches one distance range below the outline; "x" rests on the baseline.
    const GlyphMetrics& x = Atlas().Find(U'x');
    // Adding the range back turns the bottom of the box into the bottom of the outline: an offset
    // of -8 with a range of 8 gives 0.
    EXPECT_NEAR(x.offset.y + range, 0.0f, 2.0f);
    const GlyphMetrics& p = Atlas().Find(U'p');
    // "p" has a tail, so its outline must reach more than 4 units below the baseline.
    EXPECT_LT(p.offset.y + range, -4.0f);
}

TEST_F(BakedAtlasTest, LaysOutRussianText) {
    ASSERT_TRUE(atlas_->has_value());
    const TextLayout layout = LayOutText(Atlas(), "Уровень 5", TextStyle{48.0f, {}, false},
                                         PixelRect{{0, 0}, {1000, 100}});
    // Nine characters but eight glyphs, since the space places none.
    EXPECT_EQ(layout.glyphs.size(), 8u);
    EXPECT_GT(layout.size.x, 150.0f);
    EXPECT_LT(layout.size.x, 400.0f);
}

TEST(GlyphAtlasBake, AMissingMainFontFailsCleanly) {
    Messages messages;
    // The first font is required: without it there is no atlas. Comparing the whole list also
    // shows that nothing else was logged.
    GlyphAtlasConfig config;
    config.fonts = {"/nonexistent/Font.ttf"};
    EXPECT_FALSE(GlyphAtlas::Bake(config, Recorder(messages)).has_value());
    EXPECT_EQ(messages,
              (Messages{{DiagnosticLevel::Error, "Cannot open font /nonexistent/Font.ttf"}}));
}

TEST(GlyphAtlasBake, AMissingFallbackIsSkippedWithAWarning) {
    Messages messages;
    GlyphAtlasConfig config;
    // The main font comes from the default configuration, so only the second path is missing.
    config.fonts = {GlyphAtlasConfig{}.fonts.front(), "/nonexistent/Fallback.ttf"};
    // Both ends of a range are included, so this one gives A, B and C.
    config.ranges = {{U'A', U'C'}};
    const auto atlas = GlyphAtlas::Bake(config, Recorder(messages));
    ASSERT_TRUE(atlas.has_value());
    EXPECT_EQ(atlas->GlyphCount(), 3u);
    EXPECT_EQ(messages,
              (Messages{{DiagnosticLevel::Warning, "Cannot open font /nonexistent/Fallback.ttf"}}));
}

}  // namespace
}  // namespace engine
