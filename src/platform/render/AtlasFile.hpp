#pragma once

#include <filesystem>
#include <optional>

#include "platform/diagnostics/DiagnosticSink.hpp"
#include "platform/render/GlyphAtlas.hpp"

namespace engine {

// A baked glyph atlas kept as two files: the distance field as an 8-bit grey PNG and the metrics
// (line, glyphs, placeholder, kerning) as JSON. Baking takes a good part of a second; loading
// the saved files takes milliseconds, so the game ships them (tool: atlasgen).
bool SaveAtlas(const GlyphAtlas& atlas, const std::filesystem::path& png,
               const std::filesystem::path& json, const DiagnosticSink& sink);

// Nullopt, with a line naming the file and the fault, when either file is missing or broken.
std::optional<GlyphAtlas> LoadAtlas(const std::filesystem::path& png,
                                    const std::filesystem::path& json, DiagnosticSink sink);

}  // namespace engine
