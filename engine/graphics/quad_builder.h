#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/graphics/quad_vertex.h"

namespace sc {

struct SpriteDef;

// One shape to append as a quad of two triangles.
struct QuadShapeSpec {
    glm::vec3 center{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};  // unit axis of the width
    glm::vec3 up{0.0f, 1.0f, 0.0f};     // unit axis of the height
    glm::vec2 halfSize{0.5f};
    glm::vec4 color{1.0f};
    QuadShape kind = QuadShape::Solid;
    float param = 0.0f;  // corner radius or frame width, in the units of halfSize
    glm::vec4 fill{1.0f, 0.0f, 1.0f, 0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
};

// Writes shapes as the six corners the shape shader draws.
class QuadBuilder {
  public:
    static void Append(std::vector<QuadVertex>& out, const QuadShapeSpec& spec);
    // Each layer of the sprite inside the spec's quad, its colours times the spec's colour.
    static void AppendSprite(std::vector<QuadVertex>& out, const QuadShapeSpec& spec,
                             const SpriteDef& sprite);
    // A four-cornered strip piece (trails): corners in order a0, a1 (one end), b0, b1.
    static void AppendQuadCorners(std::vector<QuadVertex>& out, const glm::vec3& a0,
                                  const glm::vec3& a1, const glm::vec3& b0, const glm::vec3& b1,
                                  const glm::vec4& colorA, const glm::vec4& colorB);
};

}  // namespace sc
