#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Scene data names enumeration values by their member names. A type opts in by specialising
// EnumNames with a `static constexpr std::array<std::pair<std::string_view, E>, N> kNames`.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::kNames;
};

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [memberName, value] : EnumNames<E>::kNames) {
        if (memberName == name) {
            return value;
        }
    }
    return std::nullopt;
}

template <NamedEnum E>
std::string_view EnumName(E value) {
    for (const auto& [memberName, member] : EnumNames<E>::kNames) {
        if (member == value) {
            return memberName;
        }
    }
    return "?";
}

template <NamedEnum E>
std::string EnumNameList() {
    std::string list;
    for (const auto& [memberName, value] : EnumNames<E>::kNames) {
        list += (list.empty() ? "" : ", ") + std::string(memberName);
    }
    return list;
}

}  // namespace engine
