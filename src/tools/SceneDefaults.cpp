#include "SceneDefaults.hpp"

#include <fstream>

#include "UsageError.hpp"

namespace roadplan {

namespace {

const nlohmann::json* FindLevelBuilder(const nlohmann::json& objects) {
    if (!objects.is_array()) {
        return nullptr;
    }
    for (const auto& object : objects) {
        if (!object.is_object()) {
            continue;
        }
        if (const auto components = object.find("components");
            components != object.end() && components->is_array()) {
            for (const auto& component : *components) {
                if (component.is_object() &&
                    component.value("type", std::string()) == "LevelBuilder") {
                    return &component;
                }
            }
        }
        if (const auto children = object.find("children"); children != object.end()) {
            if (const nlohmann::json* found = FindLevelBuilder(*children)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

SceneDefaults LoadSceneDefaults(const std::filesystem::path& assetsDir) {
    const std::filesystem::path file = assetsDir / "scenes" / "level.json";
    SceneDefaults defaults;
    std::ifstream in(file);
    if (!in) {
        defaults.source = "built-in defaults (no " + file.string() + ")";
        return defaults;
    }
    nlohmann::json scene;
    try {
        in >> scene;
    } catch (const nlohmann::json::exception& error) {
        throw UsageError(file.string() + ": not valid JSON: " + error.what());
    }
    const nlohmann::json* builder = scene.is_object() && scene.contains("objects")
                                        ? FindLevelBuilder(scene["objects"])
                                        : nullptr;
    if (builder == nullptr) {
        defaults.source = "built-in defaults (" + file.string() + " has no LevelBuilder)";
        return defaults;
    }
    const std::string where = file.string() + ": LevelBuilder";
    for (const auto& [name, value] : builder->items()) {
        SetFromScene(defaults.settings, name, value, where);
    }
    defaults.source = file.string();
    return defaults;
}

}  // namespace roadplan
