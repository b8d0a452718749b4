#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/core/SceneSource.hpp"
#include "platform/data/Template.hpp"

namespace engine {

class Engine;
class GameObject;

// The game's scene data under the assets folder: the build list (scenes/build.json), the scene
// files and the templates. Every scene is checked when the data is opened, so a broken file
// stops the game before its first frame instead of in the middle of play.
class SceneData : public EngineSystem, public SceneSource {
public:
    SceneData(Engine& engine, std::filesystem::path assetsRoot);

    // Reads the build list and checks every scene and template it reaches; logs one error line
    // per fault and returns false when there was any.
    bool Open();

    const std::filesystem::path& AssetsRoot() const { return assetsRoot_; }

    int SceneCount() const override { return static_cast<int>(sceneNames_.size()); }
    int IndexOf(std::string_view name) const override;
    std::string NameOf(int buildIndex) const override;
    bool Build(int buildIndex, Scene& scene) override;

    // A template by its path under the assets folder, loaded and checked once.
    TemplateRef LoadTemplate(const std::string& path, std::vector<std::string>& errors);

    // Copies a template into the scene of parent (or the active scene) at a world pose.
    GameObject* Instantiate(const Template& source, const Vector3& position,
                            const Quaternion& rotation, GameObject* parent = nullptr);

    // Limits of one load (a scene, the check of a template, a copy made in play, each with
    // every template it reaches), so that a hostile file is refused instead of exhausting
    // memory or the stack.
    static constexpr std::size_t kMaxObjectsPerLoad = 100000;
    static constexpr std::size_t kMaxTemplateNesting = 64;

    // Object builders announce themselves for the length of their work; the outermost one
    // starts a new load.
    void EnterBuild(const std::string& file);
    void LeaveBuild();
    enum class ObjectBudget { Granted, JustExhausted, Exhausted };
    ObjectBudget TakeObject();
    // The files being built, outermost first: "scenes/level.json > templates/a.json".
    std::string BuildChain() const;

private:
    std::optional<nlohmann::json> ReadJson(const std::string& path,
                                           std::vector<std::string>& errors) const;
    bool BuildInto(const nlohmann::json& document, const std::string& file, Scene& scene,
                   std::vector<std::string>& errors);
    void Report(const std::vector<std::string>& errors) const;

    Engine& engine_;
    std::filesystem::path assetsRoot_;
    std::vector<std::string> sceneNames_;
    std::vector<nlohmann::json> sceneDocuments_;
    std::map<std::string, TemplateRef> templates_;
    std::vector<std::string> loadingTemplates_;  // to catch a template that contains itself
    std::vector<std::string> buildChain_;
    std::size_t objectsThisLoad_ = 0;
};

// Instantiate through the engine's scene data, for components.
GameObject* Instantiate(Engine& engine, const Template& source, const Vector3& position,
                        const Quaternion& rotation, GameObject* parent = nullptr);

}  // namespace engine
