#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/diagnostics/DiagnosticSink.hpp"

namespace engine {

// One glyph at the atlas's bake size, in pixels, y up.
struct GlyphMetrics {
    float advance = 0.0f;
    glm::vec2 offset{0.0f};  // bottom-left of the bitmap box from the pen on the baseline
    glm::vec2 size{0.0f};    // bitmap box, distance-field margin included
    glm::vec2 uvBottomLeft{0.0f};
    glm::vec2 uvTopRight{0.0f};
};

struct FontLineMetrics {
    float bakePixelSize = 48.0f;
    float ascender = 0.0f;   // above the baseline, positive
    float descender = 0.0f;  // below the baseline, negative
    float lineHeight = 0.0f;
    float distanceRange = 8.0f;  // pixels of distance that the 0..255 range spans each way
};

// Single-channel signed-distance texels, rows in texture order (row 0 is v = 0); 128 is the
// outline, larger values lie inside the glyph.
struct AtlasBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels;
};

struct GlyphAtlasConfig {
    // Tried in order for every code point: the game's font first, then the fall-backs.
    std::vector<std::filesystem::path> fonts{
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    int pixelSize = 48;
    int distanceRange = 8;
    // Inclusive code point ranges to bake.
    std::vector<std::pair<char32_t, char32_t>> ranges{
        {0x0020, 0x007E},  // ASCII
        {0x00A0, 0x00FF},  // Latin-1 punctuation and letters
        {0x0400, 0x045F},  // Cyrillic
        {0x2010, 0x2027},  // dashes, quotes, bullet, ellipsis
        {0x20AC, 0x20AC},  // euro sign
        {0x2116, 0x2116},  // numero sign
        {0xFFFD, 0xFFFD},  // the decoder's replacement character
    };
};

class GlyphAtlas {
public:
    GlyphAtlas(FontLineMetrics line, std::unordered_map<char32_t, GlyphMetrics> glyphs,
               GlyphMetrics placeholder, std::unordered_map<std::uint64_t, float> kerning,
               AtlasBitmap bitmap, DiagnosticSink sink);

    // Bakes the distance-field atlas with FreeType. Fails (logged, nullopt) only when the first
    // font cannot be opened; a fall-back that is missing is logged and skipped.
    static std::optional<GlyphAtlas> Bake(const GlyphAtlasConfig& config, DiagnosticSink sink);

    // The glyph of a code point, or the placeholder box when no font had it; each missing code
    // point is reported once.
    const GlyphMetrics& Find(char32_t codePoint) const;
    bool Contains(char32_t codePoint) const { return glyphs_.contains(codePoint); }
    float Kerning(char32_t left, char32_t right) const;

    const FontLineMetrics& Line() const { return line_; }
    const AtlasBitmap& Bitmap() const { return bitmap_; }
    // Frees the texels once the GPU has its copy; layout needs only the metrics.
    void ReleaseBitmap() { bitmap_ = AtlasBitmap{}; }
    std::size_t GlyphCount() const { return glyphs_.size(); }
    // Everything the atlas holds, for saving it (see AtlasFile).
    const std::unordered_map<char32_t, GlyphMetrics>& Glyphs() const { return glyphs_; }
    const GlyphMetrics& Placeholder() const { return placeholder_; }
    const std::unordered_map<std::uint64_t, float>& KerningPairs() const { return kerning_; }

    static std::uint64_t PairKey(char32_t left, char32_t right) {
        return (static_cast<std::uint64_t>(left) << 32) | right;
    }

private:
    FontLineMetrics line_;
    std::unordered_map<char32_t, GlyphMetrics> glyphs_;
    GlyphMetrics placeholder_;
    std::unordered_map<std::uint64_t, float> kerning_;
    AtlasBitmap bitmap_;
    DiagnosticSink sink_;
    mutable std::unordered_set<char32_t> reportedMissing_;
};

}  // namespace engine
