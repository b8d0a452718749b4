#pragma once

#include "platform/core/Component.hpp"
#include "platform/data/Reflection.hpp"

namespace presentation {

// The salute that celebrates a stage won in the pan.
class Salut : public engine::Component {
public:
    void ActivateSalut();
};

}  // namespace presentation
