/*
 * Turns UTF-8 text into glyph rectangles placed inside a pixel rectangle. LayOutText decodes the
 * text, BreakLines cuts it into index ranges, and a last pass aligns each range and places its
 * glyphs. Measurer supplies the advances for both breaking and placing, so a line takes the width
 * it was measured at. The decoded string must outlive the ranges, which hold only positions in it.
 */
#include "platform/render/TextLayout.hpp"

#include <algorithm>
#include <string>

#include "platform/render/Utf8.hpp"

namespace engine {

// Covers the space, all control codes below it and DEL. Other Unicode spaces are not blank and are
// looked up as glyphs.
bool IsBlank(char32_t codePoint) {
    return codePoint <= U' ' || codePoint == 0x7F;
}

namespace {

bool IsSpace(char32_t codePoint) {
    return codePoint == U' ' || codePoint == U'\t';
}

// Half-open range of indices into the decoded text; begin equals end for an empty line.
struct LineRange {
    std::size_t begin = 0;
    std::size_t end = 0;  // trailing spaces excluded
};

class Measurer {
public:
    Measurer(const GlyphAtlas& atlas, float scale) : atlas_(atlas), scale_(scale) {}

    // Pen advance for `codePoint` after `previous` (0 at a line start).
    float Advance(char32_t previous, char32_t codePoint) const {
        // Control codes other than tab take no room at all.
        if (codePoint == U'\n' || (IsBlank(codePoint) && !IsSpace(codePoint))) {
            return 0.0f;
        }
        // A tab is as wide as one space; there are no tab stops.
        const char32_t shown = IsSpace(codePoint) ? U' ' : codePoint;
        const float kerning = previous == 0 ? 0.0f : atlas_.Kerning(previous, shown);
        return (atlas_.Find(shown).advance + kerning) * scale_;
    }

    float Width(const std::u32string& text, LineRange line) const {
        float width = 0.0f;
        char32_t previous = 0;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            width += Advance(previous, text[i]);
            previous = text[i];
        }
        return width;
    }

private:
    const GlyphAtlas& atlas_;
    float scale_;
};

LineRange Trimmed(const std::u32string& text, std::size_t begin, std::size_t end) {
    while (end > begin && IsSpace(text[end - 1])) {
        --end;
    }
    return {begin, end};
}

// Greedy: each line takes what fits. With advances of 10 and a width of 35, "ab cd" reaches 'c' at
// x = 30, and 40 is too wide, so "ab" is pushed and the next line starts at 'c'.
std::vector<LineRange> BreakLines(const std::u32string& text, const Measurer& measurer, bool wrap,
                                  float maxWidth) {
    // A little slack so a line measured at exactly the width is not broken by rounding.
    const float limit = maxWidth + 0.01f;
    std::vector<LineRange> lines;
    std::size_t lineStart = 0;
    std::size_t lastSpace = std::u32string::npos;
    float x = 0.0f;
    char32_t previous = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t c = text[i];
        if (c == U'\n') {
            lines.push_back(Trimmed(text, lineStart, i));
            lineStart = ++i;
            lastSpace = std::u32string::npos;
            x = 0.0f;
            previous = 0;
            continue;
        }
        const float advance = measurer.Advance(previous, c);
        // Spaces may run past the edge, since trimming drops them at a line's end. Requiring i >
        // lineStart gives every line at least one character, so the loop ends even at zero width.
        if (wrap && !IsSpace(c) && i > lineStart && x + advance > limit) {
            if (lastSpace != std::u32string::npos) {
                lines.push_back(Trimmed(text, lineStart, lastSpace));
                // Steps back to the break and past its spaces; the letters after it are measured
                // again on the new line.
                i = lastSpace;
                while (i < text.size() && IsSpace(text[i])) {
                    ++i;
                }
            } else {
                lines.push_back(Trimmed(text, lineStart, i));
            }
            lineStart = i;
            lastSpace = std::u32string::npos;
            x = 0.0f;
            previous = 0;
            continue;
        }
        // A space that opens a line is no break point, as breaking there would only yield an empty
        // line.
        if (IsSpace(c) && i > lineStart) {
            lastSpace = i;
        }
        x += advance;
        previous = c;
        ++i;
    }
    // Always pushed, so empty text still gives one line and lines.size() - 1 below cannot wrap.
    lines.push_back(Trimmed(text, lineStart, text.size()));
    return lines;
}

}  // namespace

TextLayout LayOutText(const GlyphAtlas& atlas, std::string_view utf8, const TextStyle& style,
                      const PixelRect& rect) {
    const std::u32string text = DecodeUtf8(utf8);
    const FontLineMetrics& font = atlas.Line();
    // Atlas metrics are in baked pixels: baked at 48, a 24 pixel style scales by 0.5. Negative
    // sizes count as 0.
    const float scale = std::max(style.pixelSize, 0.0f) / font.bakePixelSize;
    const Measurer measurer(atlas, scale);
    const std::vector<LineRange> lines = BreakLines(text, measurer, style.wrap, rect.size.x);

    const float lineHeight = font.lineHeight * scale;
    const float ascender = font.ascender * scale;
    const float lineBox = (font.ascender - font.descender) * scale;
    TextLayout layout;
    layout.lineCount = static_cast<int>(lines.size());
    // Three lines span two line heights plus one box from ascender to descender.
    layout.size.y = static_cast<float>(lines.size() - 1) * lineHeight + lineBox;

    float top = rect.Max().y;
    switch (style.alignment.vertical) {
        case VerticalAlign::Top:
            break;
        case VerticalAlign::Middle:
            // A 40 high block in a 100 high rectangle at y = 0 gets its top at 70, leaving 30
            // above and below.
            top = rect.position.y + (rect.size.y + layout.size.y) * 0.5f;
            break;
        case VerticalAlign::Bottom:
            top = rect.position.y + layout.size.y;
            break;
    }

    for (std::size_t n = 0; n < lines.size(); ++n) {
        const LineRange line = lines[n];
        const float width = measurer.Width(text, line);
        layout.size.x = std::max(layout.size.x, width);
        float x = rect.position.x;
        switch (style.alignment.horizontal) {
            case HorizontalAlign::Left:
                break;
            case HorizontalAlign::Centre:
                // Negative for a line wider than the rectangle, which then sticks out equally on
                // both sides.
                x += (rect.size.x - width) * 0.5f;
                break;
            case HorizontalAlign::Right:
                x += rect.size.x - width;
                break;
        }
        const float baseline = top - ascender - static_cast<float>(n) * lineHeight;
        char32_t previous = 0;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const char32_t c = text[i];
            if (!IsBlank(c)) {
                // x does not include this pair's kerning yet: the glyph adds it here, and Advance
                // adds it to the pen below.
                const float kerning = previous == 0 ? 0.0f : atlas.Kerning(previous, c) * scale;
                const GlyphMetrics& glyph = atlas.Find(c);
                PlacedGlyph placed;
                placed.codePoint = c;
                placed.min = glm::vec2(x + kerning, baseline) + glyph.offset * scale;
                placed.max = placed.min + glyph.size * scale;
                placed.uvBottomLeft = glyph.uvBottomLeft;
                placed.uvTopRight = glyph.uvTopRight;
                layout.glyphs.push_back(placed);
            }
            x += measurer.Advance(previous, c);
            previous = c;
        }
    }
    return layout;
}

}  // namespace engine
