#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {

class Engine;

// Every live object with its world pose and its components' settings and exposed state:
// {"scene", "frame", "time", "objects": [...]}.
nlohmann::json DumpScene(Engine& engine);
bool WriteSceneDump(Engine& engine, const std::filesystem::path& file);

}  // namespace engine
