#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/MathUtil.hpp"

namespace engine::recording_json {

// A fault in one line's content; the reader adds the line number.
struct Fault {
    std::string what;
};

// A value as an error line shows it: lists and objects only by kind, so a deeply nested one
// costs nothing to describe.
std::string Shown(const nlohmann::json& value);

// Each throws a Fault naming `what` (or `where`, the prefix of its fields) when the value is
// not what was expected.
const nlohmann::json& Member(const nlohmann::json& object, const char* name,
                             const std::string& where);
void OnlyMembers(const nlohmann::json& object, std::initializer_list<std::string_view> names,
                 const std::string& where);
const nlohmann::json& Object(const nlohmann::json& value, const std::string& what);
const nlohmann::json& Array(const nlohmann::json& value, const std::string& what,
                            std::optional<std::size_t> size);
std::int64_t Integer(const nlohmann::json& value, const std::string& what, std::int64_t min,
                     std::int64_t max);
float Float(const nlohmann::json& value, const std::string& what, double min, double max);
Vector2 Position(const nlohmann::json& value, const std::string& what);
const std::string& Text(const nlohmann::json& value, const std::string& what);
bool Boolean(const nlohmann::json& value, const std::string& what);

template <std::size_t N>
std::size_t NameIndex(const nlohmann::json& value, const std::array<std::string_view, N>& names,
                      const std::string& what) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == text) {
                return i;
            }
        }
    }
    std::string known;
    for (const std::string_view name : names) {
        known += (known.empty() ? "" : ", ") + std::string(name);
    }
    throw Fault{what + ": " + Shown(value) + " is none of " + known};
}

// nlohmann's messages without their own tag ("[json.exception.parse_error.101] ").
std::string WithoutTag(const std::string& message);

}  // namespace engine::recording_json
