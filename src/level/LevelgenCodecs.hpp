#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "levelgen/Directions.hpp"
#include "levelgen/ObstacleTypes.hpp"
#include "levelgen/Vector2Int.hpp"
#include "platform/data/FieldCodec.hpp"

// Scene data spells the generator's enumerations by member name and its grid vectors as [x, y].
template <>
struct engine::EnumNames<levelgen::DIRECTIONS> {
    using D = levelgen::DIRECTIONS;
    static constexpr std::array<std::pair<std::string_view, D>, 5> kNames{
        {{"NONE", D::NONE},
         {"RIGHT", D::RIGHT},
         {"LEFT", D::LEFT},
         {"LEFT_DOWN", D::LEFT_DOWN},
         {"RIGHT_DOWN", D::RIGHT_DOWN}}};
};

template <>
struct engine::EnumNames<levelgen::OBSTACLE_TYPES> {
    using O = levelgen::OBSTACLE_TYPES;
    static constexpr std::array<std::pair<std::string_view, O>, 8> kNames{
        {{"MOVING_BLOCK", O::MOVING_BLOCK},
         {"SPIKES", O::SPIKES},
         {"KNIFES", O::KNIFES},
         {"RING", O::RING},
         {"PRESS", O::PRESS},
         {"FALLING_BLOCK", O::FALLING_BLOCK},
         {"RING_SCALING", O::RING_SCALING},
         {"NONE", O::NONE}}};
};

template <>
struct engine::FieldCodec<levelgen::Vector2Int> {
    static void Read(const nlohmann::json& in, levelgen::Vector2Int& out, FieldReader& reader) {
        // A bad value leaves `value` as it was, so writing it back changes nothing.
        engine::Vector2Int value(out.x, out.y);
        FieldCodec<engine::Vector2Int>::Read(in, value, reader);
        out = {value.x, value.y};
    }
    static nlohmann::json Write(const levelgen::Vector2Int& value) {
        return nlohmann::json::array({value.x, value.y});
    }
};
