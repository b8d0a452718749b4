#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/GlyphAtlas.hpp"
#include "platform/render/RenderTypes.hpp"

namespace engine {

struct TextStyle {
    float pixelSize = 32.0f;
    TextAlignment alignment;
    bool wrap = true;  // break lines at spaces to stay within the rectangle's width
};

// One drawn glyph in screen pixels (origin bottom-left, y up).
struct PlacedGlyph {
    char32_t codePoint = 0;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvBottomLeft{0.0f};
    glm::vec2 uvTopRight{0.0f};
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // spaces and line breaks take room but draw nothing
    glm::vec2 size{0.0f};             // widest line, and the lines' height from top to bottom
    int lineCount = 0;
};

// Pure CPU: decodes the UTF-8, applies advances and kerning, wraps, and aligns in `rect`.
// A word wider than the rectangle is broken between letters rather than left sticking out.
TextLayout LayOutText(const GlyphAtlas& atlas, std::string_view utf8, const TextStyle& style,
                      const PixelRect& rect);

// Whether a code point takes room without drawing anything.
bool IsBlank(char32_t codePoint);

}  // namespace engine
