#pragma once

#include <glm/vec3.hpp>

#include "engine/graphics/mesh.h"

namespace sc {

// Builders of the basic shapes. Unless noted, a shape is centred on the origin and fits the
// unit cube, so that the object's scale gives its size; the camera looks along +z, so a
// shape's front faces -z.
class MeshPrimitives {
  public:
    static Mesh Box(const glm::vec3& size = glm::vec3(1.0f));
    // A box whose edges and corners are cut at `bevel` from each face.
    static Mesh BevelledBox(const glm::vec3& size = glm::vec3(1.0f), float bevel = 0.08f);
    // Along y, radius 0.5, height 1.
    static Mesh Cylinder(int segments = 24);
    // Base of radius 0.5 at y = -0.5, apex at y = 0.5.
    static Mesh Cone(int segments = 24);
    static Mesh Sphere(int segments = 24, int rings = 12);
    // A ramp: full height at x = -0.5, falling to nothing at x = +0.5.
    static Mesh Wedge();
    // Real size, standing on the origin: two rails of `height` apart by `width`, and rungs.
    static Mesh Ladder(float width = 0.8f, float height = 2.5f, int rungs = 6);
    // The battlemented top of a square tower: a wall ring from y = 0 to 0.6 with merlons up
    // to y = 1, spanning x and z from -0.5 to 0.5.
    static Mesh CrenellatedTop(int merlonsPerSide = 4);
    // A pole from y = 0 to 1 with a two-sided cloth at its top, waving towards +x.
    static Mesh Flag();
    // In the xy plane, facing the camera (-z).
    static Mesh Quad();
    // Along y, radius 0.5, height 2 from end to end.
    static Mesh Capsule(int segments = 16, int rings = 8);
    // Around y, ring radius 0.375 and tube radius 0.125.
    static Mesh Torus(int segments = 24, int sides = 12);
};

}  // namespace sc
