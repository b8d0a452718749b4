#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The playing time of a WAV file in seconds, or nullopt with the reason in `error`.
std::optional<double> ReadWavDuration(const std::filesystem::path& path, std::string& error);

}  // namespace engine
