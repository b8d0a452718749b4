#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "collector/Event.hpp"

namespace collector {

// One field's value as the JSON reader met it; objects and arrays are only noted, since no
// field of an event is one.
struct FieldValue {
    enum class Kind { Null, Boolean, Integer, Unsigned, Real, Text, Nested };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double real = 0.0;
    std::string text;
};

// The fields of one event object in the order they came; a repeated name keeps its last value.
class RawEvent {
public:
    void Set(std::string name, FieldValue value);
    const FieldValue* Find(std::string_view name) const;
    FieldValue* Find(std::string_view name);
    void Clear() { fields_.clear(); }

private:
    std::vector<std::pair<std::string, FieldValue>> fields_;
};

// A fault of one field, named by the field; the caller says which event.
struct FieldFault {
    std::string what;
};

// Checks every field of the event for presence, type and range; throws FieldFault on the first
// that is wrong. Text values are moved out of `raw`.
Event ReadEvent(RawEvent& raw);

}  // namespace collector
