#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/graphics/quad_vertex.h"

namespace sc {

// One drawn layer of a sprite: a shape over a part of the sprite's rectangle.
struct SpriteLayer {
    QuadShape shape = QuadShape::Solid;
    glm::vec4 color{1.0f};  // multiplied by the colour of the image or sprite renderer
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // min x, min y, max x, max y as fractions
    // Corner radius (RoundedRect) or line width (Frame) as a fraction of the layer's
    // shorter side.
    float param = 0.0f;
};

// A picture made of shapes, drawn bottom layer first. There are no image files: the game
// names its pictures ("coin", "shield_icon", ...) and composes them here.
struct SpriteDef {
    std::vector<SpriteLayer> layers;
};

class SpriteLibrary {
  public:
    static void Set(const std::string& name, SpriteDef sprite);
    // Null, logged once per name, when nothing of that name was set.
    static const SpriteDef* Get(const std::string& name);
    static bool Has(const std::string& name);
};

}  // namespace sc
