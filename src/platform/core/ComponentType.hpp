#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Component.hpp"

namespace engine {

class FieldReader;

// One declared setting of a component type: how scene data sets it and how a dump shows it.
struct FieldInfo {
    std::string name;
    // Reads the value into the component; on a bad value reports through the reader and
    // leaves the field as it was.
    std::function<void(Component&, const nlohmann::json&, FieldReader&)> read;
    std::function<void(const Component&, nlohmann::json&)> write;
};

// An operation that scene data, delayed calls and bindings may name.
struct OperationInfo {
    std::string name;
    std::function<void(Component&)> call;
};

// One address per C++ type, cheaper to compare than type_info (which may compare names).
template <class T>
struct TypeTag {
    static constexpr char id = 0;
};

// Everything the engine knows about one component class, registered once.
struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::uint32_t tickFlags = kTickNone;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view operationName) const;

    // Whether components of this type are a T. Answered once per (type, T) with dynamic_cast and
    // remembered, because scene-wide searches ask it of every component every frame.
    template <class T>
    bool IsA(Component& sample) const {
        const void* tag = &TypeTag<T>::id;
        for (const auto& [known, answer] : kindCache) {
            if (known == tag) {
                return answer;
            }
        }
        const bool answer = dynamic_cast<T*>(&sample) != nullptr;
        kindCache.emplace_back(tag, answer);
        return answer;
    }

    // (TypeTag<T> address, is a T), filled by IsA.
    mutable std::vector<std::pair<const void*, bool>> kindCache;
};

// Ticking is opt-in: a type ticks in a hook only if it overrides it. Hooks must be public
// overrides so that this check can see them.
template <class T>
constexpr std::uint32_t TickFlagsOf() {
    std::uint32_t flags = kTickNone;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
        flags |= kTickUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
        flags |= kTickFixedUpdate;
    }
    return flags;
}

// The process-wide table of component types, by name (for scene data) and by C++ type.
class ComponentTypes {
public:
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    static std::vector<const ComponentType*> All();

    // The entry of T, added on first use with T's C++ name when nothing registered it.
    template <class T>
    static ComponentType& Ensure() {
        if (ComponentType* existing = Mutable(std::type_index(typeid(T)))) {
            return *existing;
        }
        return Add(ComponentType{
            .name = typeid(T).name(),
            .type = std::type_index(typeid(T)),
            .create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
            .tickFlags = TickFlagsOf<T>(),
            .fields = {},
            .operations = {},
            .kindCache = {},
        });
    }

private:
    static ComponentType* Mutable(std::type_index type);
    static ComponentType& Add(ComponentType type);
};

}  // namespace engine
