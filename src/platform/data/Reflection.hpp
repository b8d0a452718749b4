#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/ComponentType.hpp"
#include "platform/data/FieldCodec.hpp"

namespace engine {

// A declared range of a numeric setting, or of the length of a list; a value outside it fails
// the load.
struct Range {
    std::optional<double> min;
    std::optional<double> max;
};
inline Range AtLeast(double min) {
    return Range{min, std::nullopt};
}
inline Range Between(double min, double max) {
    return Range{min, max};
}

// Collects the settings and operations of component type T. Each component class declares them
// once, in `static void Reflect(TypeBuilder<T>&)`; loading, validation and dumps all use it.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    // C may be a base of T, so a component can expose settings it inherits.
    template <class M, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, M C::*member,
                                                        Range range = {}) {
        FieldInfo info;
        info.name = std::move(name);
        info.read = [member, range](Component& component, const nlohmann::json& in,
                                    FieldReader& reader) {
            if (RangeAllows<M>(in, range, reader)) {
                FieldCodec<M>::Read(in, static_cast<T&>(component).*member, reader);
            }
        };
        info.write = [member, fieldName = info.name](const Component& component,
                                                     nlohmann::json& out) {
            out[fieldName] = FieldCodec<M>::Write(static_cast<const T&>(component).*member);
        };
        type_.fields.push_back(std::move(info));
        return *this;
    }

    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Operation(std::string name, void (C::*method)()) {
        type_.operations.push_back({std::move(name), [method](Component& component) {
                                        (static_cast<T&>(component).*method)();
                                    }});
        return *this;
    }

private:
    template <class L>
    struct IsList : std::false_type {};
    template <class E>
    struct IsList<std::vector<E>> : std::true_type {};

    // Numbers are checked against the value range, lists against the length range; other
    // settings declare no range.
    template <class M>
    static bool RangeAllows(const nlohmann::json& in, const Range& range, FieldReader& reader) {
        if constexpr (std::is_arithmetic_v<M>) {
            return !in.is_number() || InRange(in.get<double>(), range, reader);
        } else if constexpr (IsList<M>::value) {
            return !in.is_array() || LengthInRange(in.size(), range, reader);
        } else {
            return true;
        }
    }

    static bool LengthInRange(std::size_t length, const Range& range, FieldReader& reader) {
        const auto count = static_cast<double>(length);
        if ((range.min && count < *range.min) || (range.max && count > *range.max)) {
            const std::string wanted = range.min && range.max && *range.min == *range.max
                                           ? "exactly " + detail::DescribeNumber(*range.min)
                                       : range.min
                                           ? "at least " + detail::DescribeNumber(*range.min)
                                           : "at most " + detail::DescribeNumber(*range.max);
            reader.Fail("a list of " + std::to_string(length) + " entries; expected " + wanted);
            return false;
        }
        return true;
    }

    static bool InRange(double value, const Range& range, FieldReader& reader) {
        if (range.min && value < *range.min) {
            reader.Fail("value " + detail::DescribeNumber(value) + " is below the minimum " +
                        detail::DescribeNumber(*range.min));
            return false;
        }
        if (range.max && value > *range.max) {
            reader.Fail("value " + detail::DescribeNumber(value) + " is above the maximum " +
                        detail::DescribeNumber(*range.max));
            return false;
        }
        return true;
    }

    ComponentType& type_;
};

// Registers T under the name scene data uses for it. Registering a type again changes nothing.
template <class T>
const ComponentType& RegisterComponent(std::string name) {
    ComponentType& type = ComponentTypes::Ensure<T>();
    if (type.name == name) {
        return type;
    }
    type.name = std::move(name);
    if constexpr (requires(TypeBuilder<T> & builder) { T::Reflect(builder); }) {
        TypeBuilder<T> builder(type);
        T::Reflect(builder);
    }
    return type;
}

}  // namespace engine
