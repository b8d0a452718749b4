#pragma once

#include <filesystem>
#include <optional>

#include <glm/vec2.hpp>

#include "platform/diagnostics/DiagnosticSink.hpp"
#include "platform/render/RenderTypes.hpp"

namespace engine {

// Loads a PNG or SVG picture as RGBA, top row first, ready for RegisterTexture. SVG icons are
// rasterised at `svgSize` when given (so they stay sharp at any size), else at their own size.
// A missing or unreadable file is logged with its path and gives nullopt.
std::optional<RgbaImage> LoadImageFile(const std::filesystem::path& path,
                                       const DiagnosticSink& sink, glm::ivec2 svgSize = {0, 0});

}  // namespace engine
