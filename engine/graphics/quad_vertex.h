#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sc {

// What the shape shader draws inside a quad; the values are the shader's.
enum class QuadShape : int {
    Solid = 0,
    Ellipse = 1,
    RoundedRect = 2,
    Frame = 3,
    Triangle = 4,
    Diamond = 5,
    Textured = 6,
};

// One corner of a 2D shape: world sprites, particles, trails and the UI share it, so they
// go through one buffer and one shader.
struct QuadVertex {
    glm::vec3 position{0.0f};
    glm::vec2 local{0.0f};  // offset from the shape's centre, in the shape's own units
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    // kind (QuadShape), half width, half height, corner radius or frame width
    glm::vec4 shape{0.0f};
    // fill amount (0..1), fill start angle (radians), fill direction (+1 clockwise, -1), unused
    glm::vec4 fill{1.0f, 0.0f, 1.0f, 0.0f};
};

}  // namespace sc
