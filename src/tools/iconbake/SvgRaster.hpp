#pragma once

#include <filesystem>
#include <optional>

#include "platform/diagnostics/DiagnosticSink.hpp"
#include "platform/render/RenderTypes.hpp"

namespace iconbake {

// Rasterises an SVG file into a `size` x `size` RGBA picture, top row first. A file that cannot
// be read or rasterised is logged with its path and gives nullopt.
std::optional<engine::RgbaImage> RasteriseSvg(const std::filesystem::path& svg, int size,
                                              const engine::DiagnosticSink& sink);

}  // namespace iconbake
