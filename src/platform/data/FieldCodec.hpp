#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/EnumNames.hpp"
#include "platform/data/FieldReader.hpp"
#include "platform/data/OperationBinding.hpp"
#include "platform/data/Template.hpp"
#include "platform/services/ShortText.hpp"

namespace engine {

// How one C++ type of setting is read from scene data and written to a dump. Read reports a
// bad value through the reader and leaves the target untouched. Game types add their own
// specialisations next to the type.
template <class T>
struct FieldCodec;

namespace detail {
// A short, escaped text of a value for error lines: at most a few dozen characters of it,
// however long or deeply nested the value is.
std::string Describe(const nlohmann::json& value);
std::string DescribeNumber(double value);  // "1" rather than "1.0"
}  // namespace detail

namespace detail {
// Scalars are read against the range of their own C++ type: a value that does not fit is
// refused, never wrapped (2^64 - 1 is not -1) nor turned into infinity (1e39 is no float).
template <class S>
bool ReadScalar(const nlohmann::json& in, S& out) {
    if constexpr (std::is_integral_v<S>) {
        if (in.is_number_unsigned()) {
            const auto value = in.get<std::uint64_t>();
            if (!std::in_range<S>(value)) {
                return false;
            }
            out = static_cast<S>(value);
            return true;
        }
        if (!in.is_number_integer()) {
            return false;
        }
        const auto value = in.get<std::int64_t>();
        if (!std::in_range<S>(value)) {
            return false;
        }
        out = static_cast<S>(value);
        return true;
    } else {
        if (!in.is_number()) {
            return false;
        }
        const auto value = in.get<double>();
        if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<S>::max()) {
            return false;
        }
        out = static_cast<S>(value);
        return true;
    }
}

// What ReadScalar<S> accepts, for error lines, e.g. "a 32-bit integer".
template <class S>
std::string ScalarKind() {
    if constexpr (std::is_same_v<S, int>) {
        return "a 32-bit integer";
    } else if constexpr (std::is_integral_v<S>) {
        return "an integer from " + std::to_string(std::numeric_limits<S>::min()) + " to " +
               std::to_string(std::numeric_limits<S>::max());
    } else if constexpr (std::is_same_v<S, float>) {
        return "a number within the float range";
    } else {
        return "a finite number";
    }
}
}  // namespace detail

template <class S>
requires(std::is_arithmetic_v<S> && !std::is_same_v<S, bool>) struct FieldCodec<S> {
    static void Read(const nlohmann::json& in, S& out, FieldReader& reader) {
        if (!detail::ReadScalar(in, out)) {
            reader.Fail("expected " + detail::ScalarKind<S>() + ", got " + detail::Describe(in));
        }
    }
    static nlohmann::json Write(S value) { return value; }
};

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& in, bool& out, FieldReader& reader) {
        if (!in.is_boolean()) {
            reader.Fail("expected true or false, got " + detail::Describe(in));
            return;
        }
        out = in.get<bool>();
    }
    static nlohmann::json Write(bool value) { return value; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& in, std::string& out, FieldReader& reader) {
        if (!in.is_string()) {
            reader.Fail("expected a string, got " + detail::Describe(in));
            return;
        }
        out = in.get<std::string>();
    }
    static nlohmann::json Write(const std::string& value) { return value; }
};

template <NamedEnum E>
struct FieldCodec<E> {
    static void Read(const nlohmann::json& in, E& out, FieldReader& reader) {
        const auto value = in.is_string() ? EnumFromName<E>(in.get<std::string>()) : std::nullopt;
        if (!value) {
            reader.Fail("expected one of " + EnumNameList<E>() + ", got " + detail::Describe(in));
            return;
        }
        out = *value;
    }
    static nlohmann::json Write(E value) { return std::string(EnumName(value)); }
};

// Fixed-size numeric vectors, written as JSON arrays; each element is read as its scalar is.
template <glm::length_t N, class S, glm::qualifier Q>
struct FieldCodec<glm::vec<N, S, Q>> {
    using Vec = glm::vec<N, S, Q>;
    static void Read(const nlohmann::json& in, Vec& out, FieldReader& reader) {
        const bool integral = std::is_integral_v<S>;
        bool ok = in.is_array() && in.size() == static_cast<std::size_t>(N);
        for (std::size_t i = 0; ok && i < in.size(); ++i) {
            ok = integral ? in[i].is_number_integer() : in[i].is_number();
        }
        if (!ok) {
            reader.Fail("expected an array of " + std::to_string(N) +
                        (integral ? " integers" : " numbers") + ", got " + detail::Describe(in));
            return;
        }
        Vec value = out;
        for (glm::length_t i = 0; i < N; ++i) {
            const nlohmann::json& element = in[static_cast<std::size_t>(i)];
            if (!detail::ReadScalar(element, value[i])) {
                reader.PushIndex(static_cast<std::size_t>(i));
                reader.Fail("expected " + detail::ScalarKind<S>() + ", got " +
                            detail::Describe(element));
                reader.PopIndex();
                return;
            }
        }
        out = value;
    }
    static nlohmann::json Write(const Vec& value) {
        nlohmann::json out = nlohmann::json::array();
        for (glm::length_t i = 0; i < N; ++i) {
            out.push_back(value[i]);
        }
        return out;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& in, std::vector<T>& out, FieldReader& reader) {
        if (!in.is_array()) {
            reader.Fail("expected a list, got " + detail::Describe(in));
            return;
        }
        std::vector<T> items(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            reader.PushIndex(i);
            FieldCodec<T>::Read(in[i], items[i], reader);
            reader.PopIndex();
        }
        out = std::move(items);
    }
    static nlohmann::json Write(const std::vector<T>& value) {
        nlohmann::json out = nlohmann::json::array();
        for (const T& item : value) {
            out.push_back(FieldCodec<T>::Write(item));
        }
        return out;
    }
};

// A reference to the object at a path, or to the component of type T on it; bound once the
// whole tree exists, so the order of objects in a file never matters.
template <class T>
requires std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
    static void Read(const nlohmann::json& in, Ref<T>& out, FieldReader& reader) {
        if (in.is_null()) {
            out = nullptr;
            return;
        }
        if (!in.is_string()) {
            reader.Fail("expected an object path, got " + detail::Describe(in));
            return;
        }
        const std::string path = in.get<std::string>();
        reader.Defer([&out, path](FieldReader& late) {
            GameObject* object = late.FindObject(path);
            if (object == nullptr) {
                late.Fail("no object at \"" + ShortText(path) + "\"");
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                out = object;
            } else if (T* component = object->GetComponent<T>()) {
                out = component;
            } else {
                late.Fail("the object at \"" + ShortText(path) + "\" has no " +
                          ComponentTypes::Ensure<T>().name);
            }
        });
    }
    static nlohmann::json Write(const Ref<T>& value) {
        if (!value) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            return value->Path();
        } else {
            return value->gameObject().Path();
        }
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static void Read(const nlohmann::json& in, TemplateRef& out, FieldReader& reader);
    static nlohmann::json Write(const TemplateRef& value);
};

template <>
struct FieldCodec<OperationBinding> {
    static void Read(const nlohmann::json& in, OperationBinding& out, FieldReader& reader);
    static nlohmann::json Write(const OperationBinding& value);
};

}  // namespace engine
