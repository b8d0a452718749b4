#include "platform/ui/Image.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float Image::VisibleFraction() const {
    if (fillMethod == FillMethod::None) {
        return 1.0F;
    }
    // Code may set any value (a countdown running past its end); NaN draws nothing.
    return std::isnan(fillAmount) ? 0.0F : std::clamp(fillAmount, 0.0F, 1.0F);
}

}  // namespace engine
