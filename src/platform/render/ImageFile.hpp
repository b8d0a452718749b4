#pragma once

#include <filesystem>
#include <optional>

#include "platform/diagnostics/DiagnosticSink.hpp"
#include "platform/render/RenderTypes.hpp"

namespace engine {

// Loads a PNG picture as RGBA, top row first, ready for RegisterTexture. A missing or unreadable
// file is logged with its path and what is wrong, and gives nullopt.
std::optional<RgbaImage> LoadImageFile(const std::filesystem::path& path,
                                       const DiagnosticSink& sink);

}  // namespace engine
