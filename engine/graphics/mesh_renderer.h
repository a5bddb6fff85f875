#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace sc {

// Draws a mesh of the mesh library with a material of the material library at the object's
// transform. Pure data: the renderer reads it, headless runs ignore it.
class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::string meshName, std::string materialName)
        : mesh(std::move(meshName)), material(std::move(materialName)) {}

    std::string mesh;      // a name of the mesh library ("box", "cylinder", "ladder", ...)
    std::string material;  // a name of the material library ("castle0_day", ...)
    glm::vec4 tint{1.0f};  // multiplies the material's colours
    bool visible = true;
    int sortingOrder = 0;
};

}  // namespace sc
