#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;
struct Template;

// What a field's reader may ask of the load in progress: where it is (for error lines), how to
// report a fault, and how to find objects and templates once the whole tree exists.
class FieldReader {
public:
    virtual ~FieldReader() = default;

    // Reports "FILE: OBJECT/PATH: field: what" and fails the load.
    virtual void Fail(std::string_view what) = 0;
    // Runs after every object of the scene or template copy exists (reference binding).
    virtual void Defer(std::function<void(FieldReader&)> bind) = 0;
    virtual GameObject* FindObject(std::string_view path) const = 0;
    virtual std::shared_ptr<const Template> FindTemplate(std::string_view path) = 0;

    // Narrows the place named in error lines to one element of a list.
    virtual void PushIndex(std::size_t index) = 0;
    virtual void PopIndex() = 0;
};

}  // namespace engine
