#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/data/Reflection.hpp"

namespace presentation {

// The clear colour of the camera it sits on. The colours are used in turn, each for a random
// number of levels; which one is current, and since which level, lives in the session so that
// stage reloads keep it.
class Background : public engine::Component {
public:
    std::vector<engine::Color> backgroundColors;
    engine::Vector2Int levelsToChangeColorMinMax{1, 1};

    static void Reflect(engine::TypeBuilder<Background>& type);

    // The colour decision, drawn afresh at every scene start.
    void Start() override;
    void SetColor(bool isNewColor);
};

}  // namespace presentation
