#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {

class Engine;

// Every live object with its world pose and its components' settings and exposed state:
// {"scene", "frame", "time", "objects": [...]}.
nlohmann::json DumpScene(Engine& engine);
bool WriteSceneDump(Engine& engine, const std::filesystem::path& file);
// The UI objects a layout placed, the same way but with only their path, name, activeInHierarchy,
// screenRect and components: what a player sees on screen, read a few times a second.
nlohmann::json DumpScreen(Engine& engine);

}  // namespace engine
