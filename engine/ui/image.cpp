/*
 * Limits the fill amount for drawing.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace sc {

float Image::ClampedFill() const {
    // std::clamp would return NaN unchanged.
    if (std::isnan(fillAmount)) return 0.0f;
    return std::clamp(fillAmount, 0.0f, 1.0f);
}

}  // namespace sc
