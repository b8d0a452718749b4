#include "platform/data/ObjectBuilder.hpp"

#include <set>

#include "platform/core/Engine.hpp"
#include "platform/data/FieldCodec.hpp"
#include "platform/data/SceneData.hpp"

namespace engine {

namespace {
const std::set<std::string> kObjectKeys = {"name",  "tag",        "active",   "position", "euler",
                                           "scale", "components", "children", "template"};

std::string JoinPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

std::string WithIndices(std::string field, const std::vector<std::size_t>& indices) {
    for (std::size_t index : indices) {
        field.append(1, '[').append(std::to_string(index)).append(1, ']');
    }
    return field;
}
}  // namespace

ObjectBuilder::ObjectBuilder(Engine& engine, SceneData& data, Scene& scene, std::string file)
    : engine_(engine), data_(data), scene_(scene), file_(std::move(file)) {}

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
    if (lookupRoot_ == nullptr) {
        return scene_.Find(path);
    }
    const std::size_t slash = path.find('/');
    if (path.substr(0, slash) != lookupRoot_->Name()) {
        return nullptr;
    }
    return lookupRoot_->FindDescendant(slash == std::string_view::npos ? ""
                                                                       : path.substr(slash + 1));
}

std::shared_ptr<const Template> ObjectBuilder::FindTemplate(std::string_view path) {
    std::vector<std::string> templateErrors;
    TemplateRef found = data_.LoadTemplate(std::string(path), templateErrors);
    for (std::string& line : templateErrors) {
        errors_.push_back(std::move(line));
    }
    return found;
}

void ObjectBuilder::BindReferences() {
    auto pending = std::move(deferred_);
    deferred_.clear();
    for (auto& [place, bind] : pending) {
        place_ = place;
        indices_.clear();
        bind(*this);
    }
    place_ = {};
}

GameObject* ObjectBuilder::BuildObject(const nlohmann::json& node, GameObject* parent,
                                       const std::string& parentPath) {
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
    const std::string path = JoinPath(parentPath, name);
    place_ = {path, ""};
    for (const auto& [key, value] : node.items()) {
        if (kObjectKeys.count(key) == 0) {
            place_.field = key;
            Fail("unknown key");
        }
    }

    GameObject* object = nullptr;
    if (node.contains("template")) {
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
        object = inner.Build(source->root, parent);
        if (object != nullptr) {
            inner.SetLookupRoot(object);
            inner.BindReferences();
            object->SetTemplateName(source->path);
            object->SetName(name);
        }
        for (const std::string& line : inner.Errors()) {
            errors_.push_back(line);
        }
        if (object == nullptr) {
            return nullptr;
        }
        place_ = {path, ""};
    } else {
        object = &engine_.CreateObjectIn(scene_, name, parent);
    }

    if (node.contains("tag")) {
        place_.field = "tag";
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
                BuildObject(child, object, path);
            }
        }
    }
    place_ = {};
    return object;
}

void ObjectBuilder::ReadTransform(const nlohmann::json& node, GameObject& object) {
    Transform& transform = object.transform();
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
    place_.field = WithIndices("components", {index});
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
        Fail("expected {\"type\": NAME, ...settings}, got " + detail::Describe(node));
        return;
    }
    const std::string typeName = node["type"].get<std::string>();
    const ComponentType* type = ComponentTypes::Find(typeName);
    if (type == nullptr) {
        Fail("unknown component \"" + typeName + "\"");
        return;
    }
    Component* component = object.AddComponent(*type);
    for (const auto& [key, value] : node.items()) {
        if (key == "type") {
            continue;
        }
        place_.field = typeName + "." + key;
        if (key == "enabled") {
            bool enabled = true;
            FieldCodec<bool>::Read(value, enabled, *this);
            component->SetEnabled(enabled);
            continue;
        }
        const FieldInfo* field = type->FindField(key);
        if (field == nullptr) {
            Fail("unknown field of " + typeName);
            continue;
        }
        field->read(*component, value, *this);
    }
}

}  // namespace engine
