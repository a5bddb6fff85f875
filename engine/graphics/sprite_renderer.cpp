/*
 * Scales a sprite's size by its object's scale, ignoring sign: 1.5 at -2 gives 3.
 */
#include "engine/graphics/sprite_renderer.h"

#include <glm/common.hpp>

#include "engine/core/transform.h"

namespace sc {

glm::vec2 SpriteRenderer::WorldSize() const {
    const glm::vec3 scale = GetTransform().LossyScale();
    return size * glm::abs(glm::vec2(scale.x, scale.y));
}

}  // namespace sc
