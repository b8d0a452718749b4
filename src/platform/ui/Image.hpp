#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/render/RenderTypes.hpp"
#include "platform/ui/UiEnums.hpp"

namespace engine {

// A coloured rectangle, or a picture from assets/icons tinted by the colour, filling its
// RectTransform. fillMethod and fillAmount cut it down for progress bars and countdown dials;
// disabling the component hides it.
class Image : public Component {
public:
    Color color{1.0F, 1.0F, 1.0F, 1.0F};
    std::string picture;  // icon name without extension, e.g. "play"; empty: a flat colour
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0F;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool clockwise = true;

    // The fraction that is drawn: fillAmount clamped to [0, 1], 1 when the image is not filled.
    float VisibleFraction() const;
    UiFill Fill() const { return UiFill{fillMethod, VisibleFraction(), fillOrigin, clockwise}; }

    static void Reflect(TypeBuilder<Image>& type) {
        type.Field("color", &Image::color)
            .Field("picture", &Image::picture)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillAmount", &Image::fillAmount, Between(0.0, 1.0))
            .Field("fillOrigin", &Image::fillOrigin)
            .Field("clockwise", &Image::clockwise);
    }
};

}  // namespace engine
