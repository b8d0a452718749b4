/*
 * Takes the generator's settings from the level scene. LoadSceneDefaults reads and parses the
 * file, FindLevelBuilder walks the object tree, and each key of the component it finds is laid
 * over a settings object that starts with the built-in values. The source text is set on every
 * path that returns, so the summary can say which values were used. What is absent leads to
 * defaults, while what is present but unusable ends in a UsageError.
 */
#include "SceneDefaults.hpp"

#include "UsageError.hpp"
#include "platform/services/FileIo.hpp"
#include "platform/services/JsonText.hpp"
#include "platform/services/ShortText.hpp"

namespace roadplan {

namespace {

// The game's own limits, so that roadplan refuses what the game refuses.
constexpr int kMaxObjectDepth = 64;

// Searches depth first: an object's own components come before its children, and its whole subtree
// before the next object in the list. The result points into the given JSON, which must outlive
// it.
const nlohmann::json* FindLevelBuilder(const nlohmann::json& objects, int depth,
                                       const std::string& file) {
    // A "children" value that is not a list lands here and counts as having no objects.
    if (!objects.is_array()) {
        return nullptr;
    }
    // The scene's top list is depth 1, so lists at depth 64 are still searched and one at depth 65
    // throws.
    if (depth > kMaxObjectDepth) {
        throw UsageError(file + ": objects nested more than " + std::to_string(kMaxObjectDepth) +
                         " levels deep");
    }
    for (const auto& object : objects) {
        if (!object.is_object()) {
            continue;
        }
        if (const auto components = object.find("components");
            components != object.end() && components->is_array()) {
            for (const auto& component : *components) {
                if (!component.is_object()) {
                    continue;
                }
                const auto type = component.find("type");
                if (type != component.end() && *type == "LevelBuilder") {
                    return &component;
                }
            }
        }
        if (const auto children = object.find("children"); children != object.end()) {
            if (const nlohmann::json* found = FindLevelBuilder(*children, depth + 1, file)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

void CheckAssetsFolder(const std::filesystem::path& assetsDir) {
    // With an error code the test does not throw on a file system error, so a path that cannot be
    // examined is reported as not a folder.
    std::error_code error;
    if (!std::filesystem::is_directory(assetsDir, error)) {
        throw UsageError("--assets " + engine::ShortText(assetsDir.string(), 200) +
                         ": not a folder");
    }
}

SceneDefaults LoadSceneDefaults(const std::filesystem::path& assetsDir) {
    const std::filesystem::path file = assetsDir / "scenes" / "level.json";
    // The shortened path is for error messages; source keeps the full one.
    const std::string name = engine::ShortText(file.string(), 200);
    SceneDefaults defaults;
    const engine::FileBytes text = engine::ReadFileBytes(file, engine::kSceneDataReadLimit);
    // Tested before the bytes, so that an absent file gives the defaults and not the read error
    // below.
    if (text.Missing()) {
        defaults.source = "built-in defaults (no " + file.string() + ")";
        return defaults;
    }
    if (!text.bytes) {
        throw UsageError(name + ": cannot read: " + text.error);
    }
    engine::JsonParseResult parsed = engine::ParseJsonText(*text.bytes);
    if (!parsed.value) {
        throw UsageError(name + ": not valid JSON: " + parsed.error);
    }
    const nlohmann::json& scene = *parsed.value;
    const nlohmann::json* builder = scene.is_object() && scene.contains("objects")
                                        ? FindLevelBuilder(scene["objects"], 1, name)
                                        : nullptr;
    if (builder == nullptr) {
        defaults.source = "built-in defaults (" + file.string() + " has no LevelBuilder)";
        return defaults;
    }
    const std::string where = name + ": LevelBuilder";
    // Every key is passed on, the component's own "type" included, so SetFromScene has to cope
    // with keys that are not settings.
    for (const auto& [key, value] : builder->items()) {
        SetFromScene(defaults.settings, key, value, where);
    }
    defaults.source = file.string();
    return defaults;
}

}  // namespace roadplan
