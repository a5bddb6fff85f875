#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/graphics/quad_vertex.h"
#include "engine/graphics/render_frame.h"

namespace sc {

class GlMeshCache;
class GlShader;
class GlShapeBatch;

// A run of UI shape vertices drawn with one texture (0: none).
struct UiDrawRange {
    int first = 0;
    int count = 0;
    unsigned texture = 0;
    bool clipped = false;
    glm::vec4 clip{0.0f};  // x, y (bottom-left), width, height in pixels
};

// The UI pass: screen-pixel shapes (origin bottom-left) in drawing order.
struct UiFrame {
    std::vector<QuadVertex> vertices;
    std::vector<UiDrawRange> ranges;
    void Clear() {
        vertices.clear();
        ranges.clear();
    }
};

// Draws a RenderFrame and a UiFrame with OpenGL 3.3 core (or GLES 3.0) into the bound
// framebuffer. Needs a current context for its whole life.
class Renderer {
  public:
    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int shapeVertices = 0;
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders; false (logged) when the context cannot run them.
    bool Init();
    void Draw(const RenderFrame& frame, const UiFrame& ui, glm::ivec2 targetSize);
    const Stats& LastStats() const { return stats_; }

    // Towards the light, in world space.
    glm::vec3 lightDirection{-0.35f, 0.75f, -0.55f};

  private:
    void DrawView(const RenderView& view, int shapeOffset);
    void DrawSky(const SkyGradient& sky);
    void DrawOpaque(const RenderView& view);
    void DrawInstances(const MeshBatch& batch, std::size_t at);
    // The depth pass draws with the same program (so to the same depths) but sets no material.
    enum class Pass { Depth, Colour };
    void DrawBatches(const RenderView& view, const std::vector<MeshBatch>& batches,
                     Pass pass = Pass::Colour);
    void UploadInstances(const std::vector<MeshBatch>& batches);
    void DrawUi(const UiFrame& ui, glm::ivec2 targetSize, int shapeOffset);

    std::unique_ptr<GlShader> meshShader_;
    std::unique_ptr<GlShader> skyShader_;
    std::unique_ptr<GlShader> shapeShader_;
    std::unique_ptr<GlMeshCache> meshes_;
    std::unique_ptr<GlShapeBatch> shapes_;
    std::vector<QuadVertex> shapeScratch_;
    unsigned instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;  // bytes
    unsigned emptyVao_ = 0;
    unsigned whiteTexture_ = 0;
    Stats stats_;
};

}  // namespace sc
