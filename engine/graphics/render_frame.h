#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/graphics/quad_vertex.h"

namespace sc {

class Mesh;
struct Material;

struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};
};

// Every instance of one mesh with one material: one instanced draw.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::vector<MeshInstance> instances;
};

struct SkyGradient {
    glm::vec3 top{0.0f};
    glm::vec3 bottom{0.0f};
};

// What one camera draws, ready for the GPU.
struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec4 pixelRect{0.0f};  // x, y (bottom-left), width, height
    bool clearColor = true;
    bool clearDepth = true;
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    std::optional<SkyGradient> sky;
    std::vector<MeshBatch> opaque;
    // Drawn after the opaque batches, back to front (one instance each).
    std::vector<MeshBatch> transparent;
    // Sprites, trails and particles in drawing order, six vertices a quad.
    std::vector<QuadVertex> shapes;
};

// Everything the renderer draws in one frame: the cameras in depth order, then the UI.
struct RenderFrame {
    std::vector<RenderView> views;
    glm::vec2 screenSize{0.0f};
};

}  // namespace sc
