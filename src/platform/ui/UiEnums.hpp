/*
 * Gives the fill and alignment enums their scene-data names. Each specialization holds a
 * compile-time table that pairs a name with its enum value, so a setting can be written as a word
 * instead of a number.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/data/EnumNames.hpp"
#include "platform/render/RenderTypes.hpp"

namespace engine {

// Scene-data names of the drawing enums the UI components expose as settings.
template <>
struct EnumNames<FillMethod> {
    // The array size is written by hand: a new enumerator needs both a new row and a larger count.
    // A count above the number of rows would leave a pair with an empty name.
    static constexpr std::array<std::pair<std::string_view, FillMethod>, 4> kNames{
        {{"none", FillMethod::None},
         {"horizontal", FillMethod::Horizontal},
         {"vertical", FillMethod::Vertical},
         {"radial", FillMethod::Radial}}};
};

template <>
struct EnumNames<FillOrigin> {
    static constexpr std::array<std::pair<std::string_view, FillOrigin>, 4> kNames{
        {{"left", FillOrigin::Left},
         {"right", FillOrigin::Right},
         {"bottom", FillOrigin::Bottom},
         {"top", FillOrigin::Top}}};
};

template <>
struct EnumNames<HorizontalAlign> {
    static constexpr std::array<std::pair<std::string_view, HorizontalAlign>, 3> kNames{
        {{"left", HorizontalAlign::Left},
         {"centre", HorizontalAlign::Centre},
         {"right", HorizontalAlign::Right}}};
};

template <>
struct EnumNames<VerticalAlign> {
    static constexpr std::array<std::pair<std::string_view, VerticalAlign>, 3> kNames{
        {{"top", VerticalAlign::Top},
         {"middle", VerticalAlign::Middle},
         {"bottom", VerticalAlign::Bottom}}};
};

}  // namespace engine
