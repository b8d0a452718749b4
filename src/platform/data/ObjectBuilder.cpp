/*
 * Builds a tree of game objects from JSON and gathers every fault as a line of text instead of
 * stopping at the first. Build creates objects depth first, filling in tag, active state,
 * transform, components and then children, while codecs queue their references through Defer.
 * BindReferences must run after Build, because it indexes the finished tree by path and then runs
 * the queue. The shared place_ and indices_ say where reading currently is, so they have to be set
 * before anything that may call Fail or Defer. A node that names a template is built by a nested
 * builder whose errors are copied back.
 */
#include "platform/data/ObjectBuilder.hpp"

#include <set>
#include <unordered_set>

#include "platform/core/Engine.hpp"
#include "platform/data/FieldCodec.hpp"
#include "platform/data/SceneData.hpp"
#include "platform/services/ShortText.hpp"

namespace engine {

namespace {
const std::set<std::string> kObjectKeys = {"name",  "tag",        "active",   "position", "euler",
                                           "scale", "components", "children", "template"};

// A root has an empty parent path, so its path is just its name, with no leading slash.
std::string JoinPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// 1 for a scene root, 2 for its child, ...; stops counting past the limit.
int DepthBelow(const GameObject* parent) {
    int depth = 1;
    // Counting ends at kMaxObjectDepth + 1 at the latest, which is enough for the caller's
    // "greater than" test.
    for (const GameObject* up = parent; up != nullptr && depth <= ObjectBuilder::kMaxObjectDepth;
         up = up->Parent()) {
        ++depth;
    }
    return depth;
}

// Whether a value nests deeper than limit: a number is 0 deep, [1] is 1, [[1]] is 2.
bool DeeperThan(const nlohmann::json& value, int limit) {
    if (!value.is_structured()) {
        return false;
    }
    // A list or object met with no levels left is too deep, even when empty. For [[1]] and limit
    // 1, the inner list arrives with limit 0 and gives true. This also bounds the recursion
    // itself.
    if (limit == 0) {
        return true;
    }
    for (const auto& item : value) {
        if (DeeperThan(item, limit - 1)) {
            return true;
        }
    }
    return false;
}

std::string WithIndices(std::string field, const std::vector<std::size_t>& indices) {
    // Outermost index first: "points" with indices 2 and 0 becomes "points[2][0]".
    for (std::size_t index : indices) {
        field.append(1, '[').append(std::to_string(index)).append(1, ']');
    }
    return field;
}
}  // namespace

ObjectBuilder::ObjectBuilder(Engine& engine, SceneData& data, Scene& scene, std::string file)
    : engine_(engine), data_(data), scene_(scene), file_(ShortText(file)) {
    // Paired with LeaveBuild in the destructor, so the entry lasts as long as the builder, on
    // early returns too. It gets the full name, while file_ keeps a shortened one for error lines.
    data_.EnterBuild(file);
}

ObjectBuilder::~ObjectBuilder() {
    data_.LeaveBuild();
}

GameObject* ObjectBuilder::Build(const nlohmann::json& node, GameObject* parent) {
    return BuildObject(node, parent, parent != nullptr ? parent->Path() : "");
}

std::string ObjectBuilder::Location() const {
    const std::string field = WithIndices(place_.field, indices_);
    return file_ + ": " + (place_.objectPath.empty() ? "(root)" : place_.objectPath) + ": " +
           (field.empty() ? "(object)" : field);
}

void ObjectBuilder::Fail(std::string_view what) {
    errors_.push_back(Location() + ": " + std::string(what));
}

void ObjectBuilder::Defer(std::function<void(FieldReader&)> bind) {
    // The place is saved with its indices already written into the field, because both members
    // will have moved on when bind runs.
    deferred_.emplace_back(Place{place_.objectPath, WithIndices(place_.field, indices_)},
                           std::move(bind));
}

void ObjectBuilder::PushIndex(std::size_t index) {
    indices_.push_back(index);
}

void ObjectBuilder::PopIndex() {
    indices_.pop_back();
}

GameObject* ObjectBuilder::FindObject(std::string_view path) const {
    // "A/B/" names A/B, as a walk down the tree reads it.
    if (path.ends_with('/')) {
        // Just one slash is removed, so "A/B//" becomes "A/B/" and finds nothing.
        path.remove_suffix(1);
    }
    // paths_ is filled only while BindReferences runs; at other times this returns null.
    const auto found = paths_.find(std::string(path));
    return found != paths_.end() ? found->second : nullptr;
}

// The paths a walk down the tree resolves: below the root, a path leads to the first child of
// each name only; among roots of one name, to the first that has the rest of the path.
void ObjectBuilder::IndexPaths() {
    paths_.clear();
    // With a lookup root set, paths begin at that object's own name and nothing outside its
    // subtree can be found.
    const std::vector<GameObject*> roots =
        lookupRoot_ != nullptr ? std::vector<GameObject*>{lookupRoot_} : scene_.Roots();
    std::vector<std::pair<GameObject*, std::string>> pending;
    for (GameObject* root : roots) {
        // A slash in a name would be confused with the path separator, so such an object and
        // everything below it get no path.
        if (root->Name().find('/') != std::string::npos) {
            continue;
        }
        pending.emplace_back(root, root->Name());
        // One root's tree is finished before the next begins, and try_emplace keeps the first
        // entry. With two roots named A, where the first has child B and the second has B and C,
        // "A/B" is the first root's child and "A/C" the second's.
        while (!pending.empty()) {
            auto [object, path] = std::move(pending.back());
            pending.pop_back();
            std::unordered_set<std::string_view> seen;
            for (GameObject* child : object->Children()) {
                // The destroyed check comes first so that a destroyed child does not claim its
                // name in seen and hide a live sibling.
                if (!child->IsDestroyed() && seen.insert(child->Name()).second &&
                    child->Name().find('/') == std::string::npos) {
                    pending.emplace_back(child, path + "/" + child->Name());
                }
            }
            // Stored after the loop because the path is moved from here, and the children's paths
            // are made from it above.
            paths_.try_emplace(std::move(path), object);
        }
    }
}

std::shared_ptr<const Template> ObjectBuilder::FindTemplate(std::string_view path) {
    std::vector<std::string> templateErrors;
    TemplateRef found = data_.LoadTemplate(std::string(path), templateErrors);
    // These lines are added as they come, without this builder's Location in front.
    for (std::string& line : templateErrors) {
        errors_.push_back(std::move(line));
    }
    return found;
}

void ObjectBuilder::BindReferences() {
    // The queue is moved out first, so a bind that calls Defer cannot disturb the loop; what it
    // adds waits for another BindReferences call.
    auto pending = std::move(deferred_);
    deferred_.clear();
    // The index is skipped when nothing waits for it.
    if (!pending.empty()) {
        IndexPaths();
    }
    for (auto& [place, bind] : pending) {
        place_ = place;
        // The saved field already contains its indices; any left here would be printed twice.
        indices_.clear();
        bind(*this);
    }
    place_ = {};
    paths_.clear();
}

bool ObjectBuilder::TakeObject() {
    switch (data_.TakeObject()) {
        case SceneData::ObjectBudget::Granted:
            return true;
        // Only this case adds an error line. Later refusals return false silently, so a huge scene
        // does not yield a line for every object left out.
        case SceneData::ObjectBudget::JustExhausted:
            Fail("more than " + std::to_string(SceneData::kMaxObjectsPerLoad) +
                 " objects in one load (" + data_.BuildChain() + ")");
            return false;
        case SceneData::ObjectBudget::Exhausted:
            return false;
    }
    return false;
}

// Returns null if the node has no usable name, is too deep or cannot be created. Other faults are
// recorded and the object is still returned, so a non-null result does not mean success: callers
// have to check the errors.
GameObject* ObjectBuilder::BuildObject(const nlohmann::json& node, GameObject* parent,
                                       const std::string& parentPath) {
    // The object has no known name yet, so early errors are placed at its parent.
    place_ = {parentPath, ""};
    if (!node.is_object()) {
        Fail("expected an object, got " + detail::Describe(node));
        return nullptr;
    }
    if (!node.contains("name") || !node["name"].is_string() ||
        node["name"].get<std::string>().empty()) {
        place_.field = "name";
        Fail("every object needs a non-empty name");
        return nullptr;
    }
    const std::string name = node["name"].get<std::string>();
    const std::string path = JoinPath(parentPath, ShortText(name));
    // Checked before anything is created, which also bounds the recursion. Real parents are
    // counted, so levels inside a template add to those above it.
    if (DepthBelow(parent) > kMaxObjectDepth) {
        place_ = {parentPath, "children"};
        Fail("objects nested more than " + std::to_string(kMaxObjectDepth) + " levels deep");
        return nullptr;
    }
    place_ = {path, ""};
    // Unknown keys are reported without stopping, so one pass can show several mistakes.
    for (const auto& [key, value] : node.items()) {
        if (kObjectKeys.count(key) == 0) {
            place_.field = ShortText(key);
            Fail("unknown key");
        }
    }

    GameObject* object = CreateObject(node, name, parent);
    if (object == nullptr) {
        return nullptr;
    }
    // CreateObject may have left the field set to "template".
    place_ = {path, ""};
    if (node.contains("tag")) {
        place_.field = "tag";
        // Starting from the current value means a failed read writes back what was there. For a
        // template copy, that is the template's own tag.
        std::string tag = object->Tag();
        FieldCodec<std::string>::Read(node["tag"], tag, *this);
        object->SetTag(tag);
    }
    if (node.contains("active")) {
        place_.field = "active";
        bool active = object->ActiveSelf();
        FieldCodec<bool>::Read(node["active"], active, *this);
        object->SetActive(active);
    }
    // Runs after the template copy is complete, so the node's values override the template's, and
    // keys it leaves out keep them.
    ReadTransform(node, *object);
    if (node.contains("components")) {
        ReadComponents(node["components"], *object);
    }
    if (node.contains("children")) {
        place_ = {path, "children"};
        if (!node["children"].is_array()) {
            Fail("expected a list of objects, got " + detail::Describe(node["children"]));
        } else {
            for (const auto& child : node["children"]) {
                // The result is ignored on purpose of the loop: a child that fails is in the
                // errors, and its siblings are still built.
                BuildObject(child, object, path);
            }
        }
    }
    place_ = {};
    return object;
}

// A plain object, or the copy of the template the node names.
GameObject* ObjectBuilder::CreateObject(const nlohmann::json& node, const std::string& name,
                                        GameObject* parent) {
    if (!node.contains("template")) {
        // Plain objects are charged to the load's budget here. A template node is charged when the
        // nested build reaches the template's root, so it is not counted twice.
        return TakeObject() ? &engine_.CreateObjectIn(scene_, name, parent) : nullptr;
    }
    place_.field = "template";
    if (!node["template"].is_string()) {
        Fail("expected a template path, got " + detail::Describe(node["template"]));
        return nullptr;
    }
    TemplateRef source = FindTemplate(node["template"].get<std::string>());
    if (!source) {
        return nullptr;
    }
    // The copy binds its own references against its own root, as Instantiate does.
    ObjectBuilder inner(engine_, data_, scene_, source->path);
    // Passing the real parent keeps the depth count running through nested templates.
    GameObject* object = inner.Build(source->root, parent);
    if (object != nullptr) {
        // This order matters: the template's references use its root's original name, so they are
        // bound before SetName gives the copy its new one. References in the outer file are
        // indexed later and see the new name.
        inner.SetLookupRoot(object);
        inner.BindReferences();
        object->SetTemplateName(source->path);
        object->SetName(name);
    }
    // Copied even when the build gave no object, since these lines explain why.
    for (const std::string& line : inner.Errors()) {
        errors_.push_back(line);
    }
    return object;
}

void ObjectBuilder::ReadTransform(const nlohmann::json& node, GameObject& object) {
    Transform& transform = object.transform();
    // Each part starts from the present local value, so a key that is absent or cannot be read
    // does not reset it.
    if (node.contains("position")) {
        place_.field = "position";
        Vector3 position = transform.LocalPosition();
        FieldCodec<Vector3>::Read(node["position"], position, *this);
        transform.SetLocalPosition(position);
    }
    if (node.contains("euler")) {
        place_.field = "euler";
        Vector3 euler = transform.LocalEulerAngles();
        FieldCodec<Vector3>::Read(node["euler"], euler, *this);
        transform.SetLocalEulerAngles(euler);
    }
    if (node.contains("scale")) {
        place_.field = "scale";
        Vector3 scale = transform.LocalScale();
        FieldCodec<Vector3>::Read(node["scale"], scale, *this);
        transform.SetLocalScale(scale);
    }
}

void ObjectBuilder::ReadComponents(const nlohmann::json& list, GameObject& object) {
    place_.field = "components";
    if (!list.is_array()) {
        Fail("expected a list of components, got " + detail::Describe(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadComponent(list[i], object, i);
    }
}

void ObjectBuilder::ReadComponent(const nlohmann::json& node, GameObject& object,
                                  std::size_t index) {
    // Until a setting is reached, errors name the entry by position, such as "components[2]";
    // after that they use "Type.key".
    place_.field = WithIndices("components", {index});
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
        Fail("expected {\"type\": NAME, ...settings}, got " + detail::Describe(node));
        return;
    }
    const std::string typeName = node["type"].get<std::string>();
    const ComponentType* type = ComponentTypes::Find(typeName);
    if (type == nullptr) {
        Fail("unknown component \"" + ShortText(typeName) + "\"");
        return;
    }
    // The component is added before its settings are read, so a bad setting is reported but does
    // not remove it. Settings the node leaves out are not touched.
    Component* component = object.AddComponent(*type);
    for (const auto& [key, value] : node.items()) {
        if (key == "type") {
            continue;
        }
        place_.field = ShortText(typeName) + "." + ShortText(key);
        // Checked before the value reaches a codec, as codecs for nested lists recurse once per
        // level.
        if (DeeperThan(value, kMaxValueDepth)) {
            Fail("value nested more than " + std::to_string(kMaxValueDepth) + " levels deep");
            continue;
        }
        // Handled ahead of FindField, so a component field named "enabled" could not be set from
        // here.
        if (key == "enabled") {
            bool enabled = true;
            FieldCodec<bool>::Read(value, enabled, *this);
            component->SetEnabled(enabled);
            continue;
        }
        const FieldInfo* field = type->FindField(key);
        if (field == nullptr) {
            Fail("unknown field of " + ShortText(typeName));
            continue;
        }
        // The codec may defer a reference into this component, so the component has to stay in
        // place until BindReferences has run.
        field->read(*component, value, *this);
    }
}

}  // namespace engine
