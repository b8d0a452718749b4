/*
 * Keeps the process-wide table of component types and answers lookups in it. Each lookup walks its
 * list from the front and returns a pointer to the entry, or null when nothing matches. Entries
 * are not removed, so such a pointer stays good for as long as the table lives.
 */
#include "platform/core/ComponentType.hpp"

#include <deque>

namespace engine {

namespace {
// A deque keeps entries in place as types are added, so components may hold pointers to them.
std::deque<ComponentType>& Table() {
    // Built on the first call, so types can register while other static objects are still being
    // set up.
    static std::deque<ComponentType> table;
    return table;
}
}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields) {
        if (field.name == fieldName) {
            return &field;
        }
    }
    return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view operationName) const {
    for (const OperationInfo& operation : operations) {
        if (operation.name == operationName) {
            return &operation;
        }
    }
    return nullptr;
}

const ComponentType* ComponentTypes::Find(std::string_view name) {
    for (const ComponentType& type : Table()) {
        if (type.name == name) {
            return &type;
        }
    }
    return nullptr;
}

const ComponentType* ComponentTypes::Find(std::type_index type) {
    return Mutable(type);
}

std::vector<const ComponentType*> ComponentTypes::All() {
    std::vector<const ComponentType*> all;
    for (const ComponentType& type : Table()) {
        all.push_back(&type);
    }
    return all;
}

ComponentType* ComponentTypes::Mutable(std::type_index type) {
    for (ComponentType& entry : Table()) {
        if (entry.type == type) {
            return &entry;
        }
    }
    return nullptr;
}

// Does not look for duplicates; Ensure calls Mutable first for that. If two entries share a name,
// Find by name returns the one added earlier.
ComponentType& ComponentTypes::Add(ComponentType type) {
    return Table().emplace_back(std::move(type));
}

}  // namespace engine
