#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/core/Ref.hpp"
#include "platform/data/EnumNames.hpp"
#include "platform/data/FieldReader.hpp"
#include "platform/data/OperationBinding.hpp"
#include "platform/data/Template.hpp"

namespace engine {

// How one C++ type of setting is read from scene data and written to a dump. Read reports a
// bad value through the reader and leaves the target untouched. Game types add their own
// specialisations next to the type.
template <class T>
struct FieldCodec;

namespace detail {
std::string Describe(const nlohmann::json& value);  // short text of a value for error lines
std::string DescribeNumber(double value);           // "1" rather than "1.0"
}  // namespace detail

template <>
struct FieldCodec<int> {
    static void Read(const nlohmann::json& in, int& out, FieldReader& reader) {
        if (!in.is_number_integer() || in.get<std::int64_t>() < std::numeric_limits<int>::min() ||
            in.get<std::int64_t>() > std::numeric_limits<int>::max()) {
            reader.Fail("expected a 32-bit integer, got " + detail::Describe(in));
            return;
        }
        out = in.get<int>();
    }
    static nlohmann::json Write(int value) { return value; }
};

template <>
struct FieldCodec<float> {
    static void Read(const nlohmann::json& in, float& out, FieldReader& reader) {
        if (!in.is_number() || !std::isfinite(in.get<double>())) {
            reader.Fail("expected a number, got " + detail::Describe(in));
            return;
        }
        out = in.get<float>();
    }
    static nlohmann::json Write(float value) { return value; }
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

// Fixed-size numeric vectors, written as JSON arrays.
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
        for (glm::length_t i = 0; i < N; ++i) {
            out[i] = in[static_cast<std::size_t>(i)].template get<S>();
        }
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
                late.Fail("no object at \"" + path + "\"");
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                out = object;
            } else if (T* component = object->GetComponent<T>()) {
                out = component;
            } else {
                late.Fail("the object at \"" + path + "\" has no " +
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
