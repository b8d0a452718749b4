#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/diagnostics/DiagnosticSink.hpp"

namespace engine {

// Writes 8-bit RGBA pixels given bottom row first (as GL reads them) to a PNG, top row first.
// Returns false, with an error naming the file, when the pixels do not match the size or the
// file cannot be written.
bool WritePng(const std::filesystem::path& path, std::span<const std::uint8_t> pixels, int width,
              int height, const DiagnosticSink& sink);

}  // namespace engine
