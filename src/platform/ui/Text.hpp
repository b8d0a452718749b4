/*
 * Holds a label's settings and registers them under their scene-data names; the UI system reads
 * them on each draw.
 */
#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/render/RenderTypes.hpp"
#include "platform/ui/UiEnums.hpp"

namespace engine {

// A UTF-8 label inside its RectTransform; size is the font's pixel size in reference units.
class Text : public Component {
public:
    // While this is empty the label draws nothing and does not count as drawn content.
    std::string text;
    // Multiplied by the layout scale when drawn: 48 at a scale of 0.5 comes out at 24 pixels.
    float size = 48.0F;
    Color color{1.0F, 1.0F, 1.0F, 1.0F};
    HorizontalAlign horizontalAlign = HorizontalAlign::Centre;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    bool wrap = true;

    static void Reflect(TypeBuilder<Text>& type) {
        type.Field("text", &Text::text)
            .Field("size", &Text::size, AtLeast(1.0))
            .Field("color", &Text::color)
            .Field("horizontalAlign", &Text::horizontalAlign)
            .Field("verticalAlign", &Text::verticalAlign)
            .Field("wrap", &Text::wrap);
    }
};

}  // namespace engine
