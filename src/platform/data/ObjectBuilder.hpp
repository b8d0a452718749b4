#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/data/FieldReader.hpp"

namespace engine {

class Engine;
class GameObject;
class Scene;
class SceneData;

// Builds scene objects from scene data: first every object and setting, then every reference,
// so the order of objects in a file never matters. Errors are collected as one line each;
// a caller that sees any drops what was built.
class ObjectBuilder : private FieldReader {
public:
    ObjectBuilder(Engine& engine, SceneData& data, Scene& scene, std::string file);
    ~ObjectBuilder();
    ObjectBuilder(const ObjectBuilder&) = delete;
    ObjectBuilder& operator=(const ObjectBuilder&) = delete;

    // Deep enough for any scene a designer makes; a deeper tree is refused before the builder
    // and every later walk over the tree recurse that far.
    static constexpr int kMaxObjectDepth = 64;
    static constexpr int kMaxValueDepth = 32;

    // Builds one object tree (a scene root or a template) under parent.
    GameObject* Build(const nlohmann::json& node, GameObject* parent);
    // Binds the references of everything built so far; call once, after the last Build.
    void BindReferences();

    // References in a template copy are paths from the copy's root, whose name comes first.
    void SetLookupRoot(GameObject* root) { lookupRoot_ = root; }

    const std::vector<std::string>& Errors() const { return errors_; }
    void AddError(std::string line) { errors_.push_back(std::move(line)); }

private:
    struct Place {
        std::string objectPath;
        std::string field;
    };

    GameObject* BuildObject(const nlohmann::json& node, GameObject* parent,
                            const std::string& parentPath);
    GameObject* CreateObject(const nlohmann::json& node, const std::string& name,
                             GameObject* parent);
    bool TakeObject();
    void IndexPaths();
    void ReadTransform(const nlohmann::json& node, GameObject& object);
    void ReadComponents(const nlohmann::json& list, GameObject& object);
    void ReadComponent(const nlohmann::json& node, GameObject& object, std::size_t index);
    std::string Location() const;

    void Fail(std::string_view what) override;
    void Defer(std::function<void(FieldReader&)> bind) override;
    GameObject* FindObject(std::string_view path) const override;
    std::shared_ptr<const Template> FindTemplate(std::string_view path) override;
    void PushIndex(std::size_t index) override;
    void PopIndex() override;

    Engine& engine_;
    SceneData& data_;
    Scene& scene_;
    std::string file_;
    Place place_;
    std::vector<std::size_t> indices_;
    std::vector<std::pair<Place, std::function<void(FieldReader&)>>> deferred_;
    std::vector<std::string> errors_;
    GameObject* lookupRoot_ = nullptr;
    // Every object reachable by a reference path, built once per BindReferences.
    std::unordered_map<std::string, GameObject*> paths_;
};

}  // namespace engine
