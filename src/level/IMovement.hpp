#pragma once

#include "platform/core/Component.hpp"

namespace level {

// A marker that some obstacle templates carry; it has no settings and no behaviour.
class IMovement : public engine::Component {};

}  // namespace level
