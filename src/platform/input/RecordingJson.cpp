/*
 * Checks parsed JSON values against what a reader expects and hands them back as plain types. The
 * type checks throw a Fault that joins the caller's name for the value with Shown's short
 * rendering of it. Member, Object, Array and Text return references into the JSON passed in, so
 * that JSON must outlive them; the numeric and boolean checks return copies.
 */
#include "platform/input/RecordingJson.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/services/ShortText.hpp"

namespace engine::recording_json {

using nlohmann::json;

std::string Shown(const json& value) {
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return "a list of " + std::to_string(value.size());
    }
    constexpr std::size_t kLongest = 40;
    // A string is cut before it is quoted: dumping a 100 MB one first would cost 100 MB more.
    if (value.is_string()) {
        return QuotedExcerpt(value.get_ref<const std::string&>(), kLongest);
    }
    // From parsed text only null, a boolean or a number gets this far, so dump() stays short.
    const std::string text = value.dump();
    return text.size() > kLongest ? text.substr(0, kLongest) + "..." : text;
}

const json& Member(const json& object, const char* name, const std::string& where) {
    const auto found = object.find(name);
    if (found == object.end()) {
        throw Fault{where + "no \"" + name + "\""};
    }
    return *found;
}

void OnlyMembers(const json& object, std::initializer_list<std::string_view> names,
                 const std::string& where) {
    // items() walks the keys in sorted order, so of several unknown fields the first by name is
    // reported, not the first in the text.
    for (const auto& [key, value] : object.items()) {
        if (std::find(names.begin(), names.end(), key) == names.end()) {
            throw Fault{where + "unknown field " + QuotedExcerpt(key, 40)};
        }
    }
}

const json& Object(const json& value, const std::string& what) {
    if (!value.is_object()) {
        throw Fault{what + ": expected an object, got " + Shown(value)};
    }
    return value;
}

// Without a size a list of any length passes, even an empty one; with a size, callers may index up
// to it unchecked.
const json& Array(const json& value, const std::string& what, std::optional<std::size_t> size) {
    if (!value.is_array() || (size && value.size() != *size)) {
        throw Fault{what + ": expected " +
                    (size ? "a list of " + std::to_string(*size) : std::string("a list")) +
                    ", got " + Shown(value)};
    }
    return value;
}

std::int64_t Integer(const json& value, const std::string& what, std::int64_t min,
                     std::int64_t max) {
    // Read as int64, an unsigned value above its maximum would wrap: 18446744073709551615 would
    // become -1 and could pass the range check.
    const bool tooBig = value.is_number_unsigned() &&
                        value.get<std::uint64_t>() >
                            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!value.is_number_integer() || tooBig || value.get<std::int64_t>() < min ||
        value.get<std::int64_t>() > max) {
        throw Fault{what + ": expected a whole number from " + std::to_string(min) + " to " +
                    std::to_string(max) + ", got " + Shown(value)};
    }
    return value.get<std::int64_t>();
}

// Whole numbers are accepted too. The range is checked as a double, before narrowing, so with
// Position's limits 1e39 is refused instead of overflowing the float.
float Float(const json& value, const std::string& what, double min, double max) {
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < min ||
        value.get<double>() > max) {
        // dump() keeps the bounds short, where std::to_string would spell out the largest float in
        // 39 digits.
        throw Fault{what + ": expected a number from " + json(min).dump() + " to " +
                    json(max).dump() + ", got " + Shown(value)};
    }
    return static_cast<float>(value.get<double>());
}

Vector2 Position(const json& value, const std::string& what) {
    const json& pair = Array(value, what, 2);
    constexpr auto kLimit = static_cast<double>(std::numeric_limits<float>::max());
    return {Float(pair[0], what + "[0]", -kLimit, kLimit),
            Float(pair[1], what + "[1]", -kLimit, kLimit)};
}

const std::string& Text(const json& value, const std::string& what) {
    if (!value.is_string()) {
        throw Fault{what + ": expected a string, got " + Shown(value)};
    }
    return value.get_ref<const std::string&>();
}

bool Boolean(const json& value, const std::string& what) {
    if (!value.is_boolean()) {
        throw Fault{what + ": expected true or false, got " + Shown(value)};
    }
    return value.get<bool>();
}

// Cuts after the first "] ", so "[json.exception.type_error.302] type must be string" becomes
// "type must be string"; a message without the tag comes back unchanged.
std::string WithoutTag(const std::string& message) {
    const std::size_t end = message.find("] ");
    return message.starts_with("[json.exception.") && end != std::string::npos
               ? message.substr(end + 2)
               : message;
}

}  // namespace engine::recording_json
