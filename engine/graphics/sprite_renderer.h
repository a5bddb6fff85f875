#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace sc {

// A flat shape in the world, drawn facing the camera at the object's position and turned by
// its z rotation. Pure data: the renderer reads it, headless runs ignore it.
class SpriteRenderer : public Component {
  public:
    enum class Shape { Quad, Circle, RoundedQuad, Triangle, Diamond, Frame };

    Shape shape = Shape::Quad;
    // A picture of the sprite library; when set (and known) it is drawn instead of `shape`.
    std::string sprite;
    glm::vec2 size{1.0f};  // world units before the object's scale
    glm::vec4 color{1.0f};
    float cornerRadius = 0.1f;  // world units, for RoundedQuad
    float frameWidth = 0.05f;   // world units, for Frame (an outline drawn inside the size)
    bool flipX = false;
    bool flipY = false;
    bool visible = true;
    int sortingOrder = 0;
    // How many screen pixels of the reference layout one world unit of the sprite covers.
    float pixelsPerUnit = 100.0f;

    // The drawn size in world units: size times the object's scale.
    glm::vec2 WorldSize() const;
};

}  // namespace sc
