/*
 * Looks up glyphs and kerning by code point, answering a miss with the placeholder box or with
 * zero.
 */
#include "platform/render/GlyphAtlas.hpp"

#include <cstdio>
#include <string>

namespace engine {

GlyphAtlas::GlyphAtlas(FontLineMetrics line, std::unordered_map<char32_t, GlyphMetrics> glyphs,
                       GlyphMetrics placeholder, std::unordered_map<std::uint64_t, float> kerning,
                       AtlasBitmap bitmap, DiagnosticSink sink)
    : line_(line),
      glyphs_(std::move(glyphs)),
      placeholder_(placeholder),
      kerning_(std::move(kerning)),
      bitmap_(std::move(bitmap)),
      sink_(OrStderr(std::move(sink))) {}

const GlyphMetrics& GlyphAtlas::Find(char32_t codePoint) const {
    if (const auto it = glyphs_.find(codePoint); it != glyphs_.end()) {
        return it->second;
    }
    // The insertion succeeds only the first time, so text drawn every frame warns once. This const
    // method therefore writes to shared state, and concurrent calls need a lock.
    if (reportedMissing_.insert(codePoint).second) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
        sink_(DiagnosticLevel::Warning,
              std::string("No font has a glyph for ") + name + "; drawing a box instead");
    }
    return placeholder_;
}

float GlyphAtlas::Kerning(char32_t left, char32_t right) const {
    // The key is ordered: A before V and V before A are separate entries.
    const auto it = kerning_.find(PairKey(left, right));
    return it == kerning_.end() ? 0.0f : it->second;
}

}  // namespace engine
