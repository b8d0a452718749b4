#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/data/EnumNames.hpp"

namespace session {

// How the player steers: a swipe sends the runner to the next turn point; holding speeds it up.
enum class InputTypes : std::int32_t { SWIPE = 0, HOLD = 1 };

}  // namespace session

template <>
struct engine::EnumNames<session::InputTypes> {
    using InputTypes = session::InputTypes;
    static constexpr std::array<std::pair<std::string_view, InputTypes>, 2> kNames{
        {{"SWIPE", InputTypes::SWIPE}, {"HOLD", InputTypes::HOLD}}};
};
