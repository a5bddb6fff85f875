#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace sc {

// The sky behind everything: a vertical gradient from `bottom` at the lower edge of the view
// to `top` at its upper edge. A camera that clears to the skybox draws the first visible sky
// on a layer it sees; the game sets the colours per stage kind.
class SkyRenderer : public Component {
  public:
    SkyRenderer() = default;
    SkyRenderer(const glm::vec3& topColor, const glm::vec3& bottomColor)
        : top(topColor), bottom(bottomColor) {}

    glm::vec3 top{0.35f, 0.60f, 0.92f};
    glm::vec3 bottom{0.80f, 0.90f, 1.00f};
    bool visible = true;
};

}  // namespace sc
