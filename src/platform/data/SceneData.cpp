/*
 * Reads the build list, parses each listed scene once and keeps the documents in memory, so a
 * later Build works from the stored JSON and not from disk. Open checks each parsed scene by
 * building it into a scratch scene; BuildInto does the work for both that check and the real
 * build. LoadTemplate caches a template only after a scratch copy of it built without errors, and
 * Instantiate turns such a template into live objects. Faults are gathered as text lines and
 * logged together by Report. The build chain and object count are shared by nested builds, so the
 * limits apply to a whole load.
 */
#include "platform/data/SceneData.hpp"

#include <algorithm>
#include <set>

#include "platform/core/Engine.hpp"
#include "platform/data/ObjectBuilder.hpp"
#include "platform/services/FileIo.hpp"
#include "platform/services/JsonText.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/ShortText.hpp"

namespace engine {

namespace {
constexpr const char* kBuildList = "scenes/build.json";
const std::set<std::string> kSceneKeys = {"name", "objects"};
}  // namespace

SceneData::SceneData(Engine& engine, std::filesystem::path assetsRoot)
    : engine_(engine), assetsRoot_(std::move(assetsRoot)) {}

std::optional<nlohmann::json> SceneData::ReadJson(const std::string& path,
                                                  std::vector<std::string>& errors) const {
    // The shortened name is for messages only; the read below uses the full path.
    const std::string file = ShortText(path);
    const FileBytes text = ReadFileBytes(assetsRoot_ / path, kSceneDataReadLimit);
    if (!text.bytes) {
        errors.push_back(file + ": (root): (file): cannot open " +
                         ShortText((assetsRoot_ / path).string(), 200) + ": " + text.error);
        return std::nullopt;
    }
    JsonParseResult parsed = ParseJsonText(*text.bytes);
    if (!parsed.value) {
        errors.push_back(file + ": (root): (file): " + parsed.error);
        return std::nullopt;
    }
    return std::move(parsed.value);
}

// Call before any lookup or Build: it fills sceneNames_ and sceneDocuments_, which are parallel
// lists indexed by build index.
bool SceneData::Open() {
    std::vector<std::string> errors;
    const auto buildList = ReadJson(kBuildList, errors);
    if (buildList) {
        // The JSON library's const operator[] needs the key to exist, so contains is asked first.
        const nlohmann::json* scenes = buildList->is_object() && buildList->contains("scenes")
                                           ? &(*buildList)["scenes"]
                                           : nullptr;
        if (scenes == nullptr || !scenes->is_array() || scenes->empty()) {
            errors.push_back(std::string(kBuildList) +
                             ": (root): scenes: expected a non-empty list of scene names");
        } else {
            for (std::size_t i = 0; i < scenes->size(); ++i) {
                if (!(*scenes)[i].is_string()) {
                    errors.push_back(std::string(kBuildList) + ": (root): scenes[" +
                                     std::to_string(i) + "]: expected a scene name");
                    // Carry on after a bad entry, so one run reports the faults of the whole list.
                    continue;
                }
                sceneNames_.push_back((*scenes)[i].get<std::string>());
            }
        }
    }
    for (const std::string& name : sceneNames_) {
        const std::string file = "scenes/" + name + ".json";
        auto document = ReadJson(file, errors);
        // A scene that failed to load still gets a null document, which keeps the two lists in
        // step. Moving the content out leaves the optional engaged, so the test below still tells
        // whether the read worked.
        sceneDocuments_.push_back(document ? std::move(*document) : nlohmann::json());
        if (!document) {
            continue;
        }
        // A dry run: build the scene into a scratch scene that never goes live.
        Scene scratch(name, -1);
        const Engine::BuildScope scope(engine_);
        BuildInto(sceneDocuments_.back(), file, scratch, errors);
    }
    Report(errors);
    return errors.empty();
}

// Returns -1 for an unknown name; if a name is listed twice, the first index wins.
int SceneData::IndexOf(std::string_view name) const {
    const auto it = std::find(sceneNames_.begin(), sceneNames_.end(), name);
    if (it != sceneNames_.end()) {
        return static_cast<int>(it - sceneNames_.begin());
    }
    return -1;
}

// An index out of range, including the -1 from IndexOf, gives an empty name.
std::string SceneData::NameOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        return {};
    }
    return sceneNames_[static_cast<std::size_t>(buildIndex)];
}

// buildIndex must be in the range 0 to SceneCount() - 1, as it indexes the stored documents
// directly.
bool SceneData::Build(int buildIndex, Scene& scene) {
    std::vector<std::string> errors;
    const std::string name = NameOf(buildIndex);
    const bool built = BuildInto(sceneDocuments_[static_cast<std::size_t>(buildIndex)],
                                 "scenes/" + name + ".json", scene, errors);
    Report(errors);
    return built;
}

bool SceneData::BuildInto(const nlohmann::json& document, const std::string& file, Scene& scene,
                          std::vector<std::string>& errors) {
    // The list may already hold faults of earlier files, so success means that this call added
    // none.
    const std::size_t before = errors.size();
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        errors.push_back(file + ": (root): objects: expected {\"name\": ..., \"objects\": [...]}");
        return false;
    }
    for (const auto& [key, value] : document.items()) {
        if (kSceneKeys.count(key) == 0) {
            // An unknown key fails the scene, but building goes on so that the faults in its
            // objects are reported too.
            errors.push_back(file + ": (root): " + ShortText(key) + ": unknown key");
        }
    }
    ObjectBuilder builder(engine_, *this, scene, file);
    for (const auto& node : document["objects"]) {
        builder.Build(node, nullptr);
    }
    // Only after the last root is built, since a reference may point to an object later in the
    // list.
    builder.BindReferences();
    errors.insert(errors.end(), builder.Errors().begin(), builder.Errors().end());
    return errors.size() == before;
}

// Returns null on failure and adds the reason to errors. A failed template is not cached, so
// asking again reads and checks it again.
TemplateRef SceneData::LoadTemplate(const std::string& path, std::vector<std::string>& errors) {
    if (const auto it = templates_.find(path); it != templates_.end()) {
        return it->second;
    }
    // loadingTemplates_ is the stack of templates being checked. If a.json holds b.json and b.json
    // holds a.json, the stack is [a, b] when a is asked for again, and it is refused here. The
    // cache cannot answer first, because a is stored only after its check.
    if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), path) !=
        loadingTemplates_.end()) {
        errors.push_back(ShortText(path) + ": (root): template: the template contains itself");
        return nullptr;
    }
    // With 64 templates already on the stack, the 65th is refused.
    if (loadingTemplates_.size() >= kMaxTemplateNesting) {
        errors.push_back(ShortText(path) + ": (root): template: templates nested more than " +
                         std::to_string(kMaxTemplateNesting) + " deep (" + BuildChain() + ")");
        return nullptr;
    }
    auto document = ReadJson(path, errors);
    if (!document) {
        return nullptr;
    }
    auto loaded = std::make_shared<Template>(Template{path, std::move(*document)});
    // Check it once by building a scratch copy, so that copies made in play cannot fail.
    loadingTemplates_.push_back(path);
    const std::size_t before = errors.size();
    {
        Scene scratch(path, -1);
        const Engine::BuildScope scope(engine_);
        ObjectBuilder builder(engine_, *this, scratch, path);
        GameObject* root = builder.Build(loaded->root, nullptr);
        // Set before binding, because reference paths in a template start at the root of the copy.
        builder.SetLookupRoot(root);
        if (root != nullptr) {
            builder.BindReferences();
        }
        errors.insert(errors.end(), builder.Errors().begin(), builder.Errors().end());
    }
    loadingTemplates_.pop_back();
    if (errors.size() != before) {
        return nullptr;
    }
    // Stored only now that the check has passed, so each cached template has built without errors.
    templates_[path] = loaded;
    return loaded;
}

GameObject* SceneData::Instantiate(const Template& source, const Vector3& position,
                                   const Quaternion& rotation, GameObject* parent) {
    // Without a parent there must be an active scene, as the pointer is dereferenced.
    Scene& scene = parent != nullptr ? parent->GetScene() : *engine_.ActiveScene();
    GameObject* root = nullptr;
    std::vector<std::string> errors;
    {
        const Engine::BuildScope scope(engine_);
        ObjectBuilder builder(engine_, *this, scene, source.path);
        root = builder.Build(source.root, parent);
        if (root != nullptr) {
            builder.SetLookupRoot(root);
            builder.BindReferences();
            root->SetTemplateName(source.path);
            // Set after the build, so the requested pose replaces the one the template gives its
            // root.
            root->transform().SetPosition(position);
            root->transform().SetRotation(rotation);
        }
        // Copied out because the builder ends with this block.
        errors = builder.Errors();
    }
    if (!errors.empty()) {
        Report(errors);
        engine_.Destroy(root);
        return nullptr;
    }
    // Reached only when there were no errors, so a failed copy is never activated.
    engine_.Activate(*root);
    return root;
}

void SceneData::EnterBuild(const std::string& file) {
    // Only the outermost build resets the count; a template built inside a scene draws on the same
    // budget. Each EnterBuild needs its LeaveBuild, or the chain never empties and the count never
    // restarts.
    if (buildChain_.empty()) {
        objectsThisLoad_ = 0;
    }
    buildChain_.push_back(file);
}

void SceneData::LeaveBuild() {
    buildChain_.pop_back();
}

// Answers JustExhausted once per load, so a caller can tell the first refusal from the rest. Call
// 100000 is Granted, call 100001 raises the count past the limit and is JustExhausted, and later
// calls stop at the first test as Exhausted.
SceneData::ObjectBudget SceneData::TakeObject() {
    if (objectsThisLoad_ > kMaxObjectsPerLoad) {
        return ObjectBudget::Exhausted;
    }
    ++objectsThisLoad_;
    return objectsThisLoad_ > kMaxObjectsPerLoad ? ObjectBudget::JustExhausted
                                                 : ObjectBudget::Granted;
}

std::string SceneData::BuildChain() const {
    std::string chain;
    for (std::size_t i = 0; i < buildChain_.size(); ++i) {
        // A template's check and its first copy are built from the same file in a row.
        if (i > 0 && buildChain_[i] == buildChain_[i - 1]) {
            continue;
        }
        chain += (chain.empty() ? "" : " > ") + ShortText(buildChain_[i]);
    }
    return chain;
}

void SceneData::Report(const std::vector<std::string>& errors) const {
    for (const std::string& line : errors) {
        engine_.log().Error(line);
    }
}

// Null when the engine has no SceneData or when the copy failed.
GameObject* Instantiate(Engine& engine, const Template& source, const Vector3& position,
                        const Quaternion& rotation, GameObject* parent) {
    SceneData* data = engine.System<SceneData>();
    return data != nullptr ? data->Instantiate(source, position, rotation, parent) : nullptr;
}

}  // namespace engine
