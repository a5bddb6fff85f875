#pragma once

#include <glm/vec3.hpp>

namespace sc {

// A named colour set. Lit faces take `base`, faces turned from the light fall towards
// `shade`, and `emissive` is added regardless of light.
struct Material {
    glm::vec3 base{1.0f};
    glm::vec3 shade{0.45f};
    glm::vec3 emissive{0.0f};
    float alpha = 1.0f;

    bool IsTransparent() const { return alpha < 0.999f; }
};

}  // namespace sc
