#pragma once

#include <glm/vec3.hpp>

namespace sc {

// One point where two colliders touch, seen from the side that receives the event: the normal
// points from the other collider towards this one.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float separation = 0.0f;  // negative while the shapes overlap
};

}  // namespace sc
