#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/mesh.h"

namespace sc {

// The meshes renderers name. The basic shapes are always there: "box", "bevelled_box",
// "cylinder", "cone", "sphere", "wedge", "ladder", "crenellated_top", "flag", "quad",
// "capsule", "torus" (see MeshPrimitives for their sizes). Game code registers its composite
// meshes under names of its own; a mesh is built the first time it is asked for.
class MeshLibrary {
  public:
    using Builder = std::function<Mesh()>;

    // Replaces any mesh of that name; renderers pick the new one up on their next frame.
    static void Register(const std::string& name, Builder builder);
    // Null, logged once per name, when nothing of that name is registered.
    static const Mesh* Get(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
    // Changes whenever a registration may have replaced a built mesh.
    static std::uint64_t Generation();
};

}  // namespace sc
