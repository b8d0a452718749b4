#include "platform/render/GlyphAtlas.hpp"

namespace engine {

// The web build carries no FreeType: its text comes from the atlas shipped in assets/fonts.
std::optional<GlyphAtlas> GlyphAtlas::Bake(const GlyphAtlasConfig&, DiagnosticSink sink) {
    OrStderr(std::move(sink))(DiagnosticLevel::Error,
                              "This build cannot bake a glyph atlas; no text can be drawn");
    return std::nullopt;
}

}  // namespace engine
