#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/render_frame.h"

namespace sc {

class Camera;
class Engine;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class SkyRenderer;
class SpriteRenderer;

// Turns what the loaded scenes hold into a RenderFrame: per camera (in depth order) the
// visible meshes grouped by mesh and material, the sprites as one shape list in drawing
// order, and the sky. No GL here, so it runs and is measured without a window.
class RenderFrameBuilder {
  public:
    struct Stats {
        int meshRenderers = 0;  // considered this frame, over all cameras
        int culled = 0;         // outside a camera's view
        int batches = 0;
        int sprites = 0;
        int particles = 0;
        int trailSegments = 0;
    };

    void Build(Engine& engine, RenderFrame& frame);
    const Stats& LastStats() const { return stats_; }

  private:
    struct Resolved {
        std::string meshName;
        std::string materialName;
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        glm::vec3 boundsCenter{0.0f};
        glm::vec3 boundsExtent{0.0f};
    };
    struct MeshItem {
        const Resolved* resolved;
        glm::mat4 model;
        glm::vec4 tint;
        int layer;
        int sortingOrder;
        bool transparent;
    };

    const Resolved& Resolve(const MeshRenderer& renderer);
    void GatherMeshes(Engine& engine);
    void GatherSprites(Engine& engine);
    void BuildView(const Camera& camera, RenderView& view);
    void AddMeshes(const Camera& camera, RenderView& view);
    void AddSprites(const Camera& camera, RenderView& view);
    void AddParticles(const Camera& camera, RenderView& view);
    void AddTrails(const Camera& camera, RenderView& view);
    std::optional<SkyGradient> FindSky(const Camera& camera) const;

    std::unordered_map<const MeshRenderer*, Resolved> resolved_;
    std::uint64_t meshGeneration_ = 0;
    std::vector<MeshItem> meshItems_;
    std::vector<const SpriteRenderer*> sprites_;
    std::vector<const SkyRenderer*> skies_;
    std::vector<const ParticleSystem*> particleSystems_;
    std::vector<const TrailRenderer*> trails_;
    std::vector<Camera*> cameras_;
    struct Transparent {
        const MeshItem* item;
        float depth;
        std::size_t order;  // place in meshItems_: the tie-break that keeps the sort stable
    };
    std::vector<Transparent> transparent_;
    struct Placed {
        const SpriteRenderer* sprite;
        glm::vec3 position;
        float depth;
        std::size_t order;
    };
    std::vector<Placed> placed_;
    static void ResetView(RenderView& view);
    static MeshBatch& NextBatch(std::vector<MeshBatch>& batches, std::size_t& used,
                                const Mesh* mesh, const Material* material);
    Stats stats_;
};

}  // namespace sc
