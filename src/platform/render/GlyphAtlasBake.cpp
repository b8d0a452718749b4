/*
 * Bakes the configured code points into one distance-field texture with FreeType, along with their
 * metrics and kerning. Bake opens the fonts and has RenderGlyph make a BakedGlyph for each code
 * point it can. Pack then receives pointers to these glyphs, places them and writes their uvs back
 * through the pointers. The list of glyphs must therefore stay unchanged while packing runs, and
 * metrics are copied out only afterwards.
 */
#include "platform/render/GlyphAtlas.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

namespace engine {

namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// A glyph between rendering and packing. The face and index say which font it came from, for the
// kerning lookup; the uvs in metrics stay zero until Pack fills them. Blank glyphs keep a width
// and height of 0.
struct BakedGlyph {
    char32_t codePoint = 0;
    std::size_t face = 0;
    FT_UInt index = 0;
    GlyphMetrics metrics;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels;  // rows top first
};

constexpr int kAtlasWidth = 1024;
// Empty texels between neighbours keep linear sampling at a glyph's edge from picking up the next
// glyph.
constexpr int kPadding = 1;

// FreeType's 26.6 fixed point has 64 units to the pixel, so 96 is 1.5 pixels.
float FromFixed26(FT_Pos value) {
    return static_cast<float>(value) / 64.0f;
}

// Returns nothing when loading or rendering fails, and Bake then tries the next font.
std::optional<BakedGlyph> RenderGlyph(FT_Face face, FT_UInt index, char32_t codePoint) {
    // Hinting would fit the outline to the pixel grid of the bake size, which does not suit text
    // drawn at other sizes.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) != 0) {
        return std::nullopt;
    }
    BakedGlyph glyph;
    glyph.codePoint = codePoint;
    glyph.metrics.advance = FromFixed26(face->glyph->advance.x);
    if (face->glyph->outline.n_points == 0) {
        return glyph;  // blank glyphs such as the space only advance
    }
    // Rasterise first and let the bitmap distance pass build the field: FreeType's outline
    // distance pass trips over overlapping contours, which several fonts have.
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) != 0) {
        return std::nullopt;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.texels.resize(static_cast<std::size_t>(glyph.width) *
                        static_cast<std::size_t>(glyph.height));
    const int pitch = std::abs(bitmap.pitch);
    for (int row = 0; row < glyph.height; ++row) {
        // Source rows may be padded, so they are copied one by one. A negative pitch means the
        // bottom row is stored first: for a height of 10, row 0 then comes from source row 9.
        const int sourceRow = bitmap.pitch >= 0 ? row : glyph.height - 1 - row;
        std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(sourceRow) * pitch, glyph.width,
                    glyph.texels.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
    }
    // bitmap_top measures from the baseline up to the top row, while offset wants the bottom: a
    // top of 40 and a height of 52 give -12.
    glyph.metrics.offset = {static_cast<float>(face->glyph->bitmap_left),
                            static_cast<float>(face->glyph->bitmap_top - glyph.height)};
    glyph.metrics.size = {static_cast<float>(glyph.width), static_cast<float>(glyph.height)};
    return glyph;
}

// A hollow box whose distance field is computed directly, for code points no font covers.
BakedGlyph MakePlaceholder(int pixelSize, int range) {
    const float em = static_cast<float>(pixelSize);
    const glm::vec2 boxHalf(em * 0.25f, em * 0.35f);
    const float stroke = em * 0.07f;
    BakedGlyph glyph;
    // The margin of range pixels on each side leaves room for the field to fade out. A pixel size
    // of 48 and a range of 8 give 24 + 16 = 40 wide and 33 + 16 = 49 high.
    glyph.width = static_cast<int>(boxHalf.x * 2.0f) + range * 2;
    glyph.height = static_cast<int>(boxHalf.y * 2.0f) + range * 2;
    glyph.texels.resize(static_cast<std::size_t>(glyph.width * glyph.height));
    const glm::vec2 centre(static_cast<float>(glyph.width) * 0.5f,
                           static_cast<float>(glyph.height) * 0.5f);
    // Signed distance to a centred rectangle, negative inside. With a half width of 12, a point on
    // the x axis at 15 gives 3 and one at 10 gives -2.
    auto boxDistance = [](glm::vec2 p, glm::vec2 half) {
        const glm::vec2 d = glm::abs(p) - half;
        const float outside = std::hypot(std::max(d.x, 0.0f), std::max(d.y, 0.0f));
        return outside + std::min(std::max(d.x, d.y), 0.0f);
    };
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            const glm::vec2 p =
                glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - centre;
            // The outer box minus the inner one: negative only within the stroke. At size 48 the
            // very centre is 12 inside the outer box but also 8.64 inside the inner one, so the
            // result is 8.64, outside the shape.
            const float ring =
                std::max(boxDistance(p, boxHalf), -boxDistance(p, boxHalf - glm::vec2(stroke)));
            // The outline becomes 128 and a point range pixels outside becomes 0. The same depth
            // inside would be 256, which is why the value is clamped before the cast.
            const float value = 128.0f - ring / static_cast<float>(range) * 128.0f;
            glyph.texels[static_cast<std::size_t>(y * glyph.width + x)] =
                static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
        }
    }
    glyph.metrics.advance = em * 0.6f;
    // Sets the visible box on the baseline with its margin hanging below. At size 48 the box is 24
    // wide in an advance of 28.8, with 2.4 free on each side.
    glyph.metrics.offset = {em * 0.05f - static_cast<float>(range), -static_cast<float>(range)};
    glyph.metrics.size = {static_cast<float>(glyph.width), static_cast<float>(glyph.height)};
    return glyph;
}

int NextPowerOfTwo(int value) {
    int result = 1;
    while (result < value) {
        result *= 2;
    }
    return result;
}

// Shelf packing, tallest first, then the texels are copied and the uvs filled in.
AtlasBitmap Pack(std::vector<BakedGlyph*>& glyphs) {
    // Similar heights share a shelf, which wastes less space. Only the pointers are reordered.
    std::sort(glyphs.begin(), glyphs.end(),
              [](const BakedGlyph* a, const BakedGlyph* b) { return a->height > b->height; });
    std::vector<glm::ivec2> origins(glyphs.size());
    int x = kPadding;
    int y = kPadding;
    int shelfHeight = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const BakedGlyph& glyph = *glyphs[i];
        // The right-hand padding counts too: at x = 1000 a glyph 30 wide would need 1031 of the
        // 1024 texels, so it starts a new shelf.
        if (x + glyph.width + kPadding > kAtlasWidth) {
            x = kPadding;
            y += shelfHeight + kPadding;
            shelfHeight = 0;
        }
        origins[i] = {x, y};
        x += glyph.width + kPadding;
        shelfHeight = std::max(shelfHeight, glyph.height);
    }
    AtlasBitmap atlas;
    atlas.width = kAtlasWidth;
    // The height is known only once every glyph has a place, and the uvs depend on it, hence the
    // second loop.
    atlas.height = NextPowerOfTwo(y + shelfHeight + kPadding);
    atlas.texels.assign(static_cast<std::size_t>(atlas.width * atlas.height), 0);
    const glm::vec2 texel(1.0f / static_cast<float>(atlas.width),
                          1.0f / static_cast<float>(atlas.height));
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        BakedGlyph& glyph = *glyphs[i];
        const glm::ivec2 origin = origins[i];
        for (int row = 0; row < glyph.height; ++row) {
            std::copy_n(glyph.texels.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width,
                        glyph.width,
                        atlas.texels.begin() +
                            static_cast<std::ptrdiff_t>(origin.y + row) * atlas.width + origin.x);
        }
        // Texture row 0 holds the glyph's top row, so the bottom edge has the larger v.
        glyph.metrics.uvBottomLeft = glm::vec2(origin.x, origin.y + glyph.height) * texel;
        glyph.metrics.uvTopRight = glm::vec2(origin.x + glyph.width, origin.y) * texel;
    }
    return atlas;
}

}  // namespace

std::optional<GlyphAtlas> GlyphAtlas::Bake(const GlyphAtlasConfig& config, DiagnosticSink sink) {
    sink = OrStderr(std::move(sink));
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        sink(DiagnosticLevel::Error, "FreeType could not start; no text can be drawn");
        return std::nullopt;
    }
    // Declared before faces so that it is destroyed after them; FT_Done_FreeType also closes any
    // face still open.
    const LibraryPtr library(rawLibrary);
    const FT_Int range = config.distanceRange;
    // Must be set before any glyph is rendered. The placeholder and line.distanceRange use the
    // same range, so one scale holds for the whole atlas.
    FT_Property_Set(library.get(), "bsdf", "spread", &range);
    FT_Property_Set(library.get(), "sdf", "spread", &range);

    std::vector<FacePtr> faces;
    for (const std::filesystem::path& path : config.fonts) {
        FT_Face face = nullptr;
        if (FT_New_Face(library.get(), path.c_str(), 0, &face) != 0) {
            // No face yet means this is the first font, since its failure ends the bake. Face 0 is
            // thus the first configured font, which the kerning and line metrics below rely on.
            const bool primary = faces.empty();
            sink(primary ? DiagnosticLevel::Error : DiagnosticLevel::Warning,
                 "Cannot open font " + path.string());
            if (primary) {
                return std::nullopt;
            }
            continue;
        }
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(config.pixelSize));
        faces.emplace_back(face);
    }
    if (faces.empty()) {
        sink(DiagnosticLevel::Error, "No font given for the glyph atlas");
        return std::nullopt;
    }

    std::vector<BakedGlyph> baked;
    for (const auto& [first, last] : config.ranges) {
        for (char32_t codePoint = first; codePoint <= last; ++codePoint) {
            for (std::size_t f = 0; f < faces.size(); ++f) {
                const FT_UInt index = FT_Get_Char_Index(faces[f].get(), codePoint);
                // Index 0 is FreeType's missing glyph, so the next font gets its turn. A code
                // point that no font renders is left out, and Find answers it with the
                // placeholder.
                if (index == 0) {
                    continue;
                }
                if (auto glyph = RenderGlyph(faces[f].get(), index, codePoint)) {
                    glyph->face = f;
                    glyph->index = index;
                    baked.push_back(std::move(*glyph));
                    break;
                }
            }
        }
    }
    BakedGlyph placeholder = MakePlaceholder(config.pixelSize, config.distanceRange);

    // Pointers are taken only now, because growing baked could move its glyphs.
    std::vector<BakedGlyph*> packing;
    for (BakedGlyph& glyph : baked) {
        packing.push_back(&glyph);
    }
    packing.push_back(&placeholder);
    AtlasBitmap bitmap = Pack(packing);

    FT_Face primary = faces.front().get();
    std::unordered_map<std::uint64_t, float> kerning;
    if (FT_HAS_KERNING(primary)) {
        for (const BakedGlyph& left : baked) {
            for (const BakedGlyph& right : baked) {
                // Glyph indices have meaning only within their own font, so pairs involving a
                // fall-back font get no kerning.
                if (left.face != 0 || right.face != 0) {
                    continue;
                }
                FT_Vector delta{};
                FT_Get_Kerning(primary, left.index, right.index, FT_KERNING_UNFITTED, &delta);
                // Zero pairs are left out, as Kerning answers 0 for a missing key anyway.
                if (delta.x != 0) {
                    kerning[PairKey(left.codePoint, right.codePoint)] = FromFixed26(delta.x);
                }
            }
        }
    }

    std::unordered_map<char32_t, GlyphMetrics> glyphs;
    // Has to follow Pack, or the copied metrics would lack their uvs. If ranges overlap, emplace
    // keeps the first copy of a code point.
    for (const BakedGlyph& glyph : baked) {
        glyphs.emplace(glyph.codePoint, glyph.metrics);
    }
    FontLineMetrics line;
    line.bakePixelSize = static_cast<float>(config.pixelSize);
    // The first font alone sets the line metrics, even for lines that contain fall-back glyphs.
    line.ascender = FromFixed26(primary->size->metrics.ascender);
    line.descender = FromFixed26(primary->size->metrics.descender);
    line.lineHeight = FromFixed26(primary->size->metrics.height);
    line.distanceRange = static_cast<float>(config.distanceRange);
    return GlyphAtlas(line, std::move(glyphs), placeholder.metrics, std::move(kerning),
                      std::move(bitmap), std::move(sink));
}

}  // namespace engine
