/*
 * Turns the scene's active renderers into draw lists, one RenderView per camera. Build first
 * gathers meshes, sprites, skies, particle systems and trails once for the frame, then fills each
 * view from those lists, filtering by camera layer and, for meshes and sprites, by the visible
 * volume. Meshes become instanced batches; sprites, trails and particles are appended to one
 * shapes list. Resolved mesh and material pointers are cached per renderer from frame to frame, so
 * stale ones must go before gathering starts.
 */
#include "engine/graphics/render_frame_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/particle_system.h"
#include "engine/anim/trail_renderer.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh_library.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/quad_builder.h"
#include "engine/graphics/sky_renderer.h"
#include "engine/graphics/sprite_library.h"
#include "engine/graphics/sprite_renderer.h"

namespace sc {

namespace {

// The half extents of an axis-aligned box after a linear map: the absolute matrix trick.
glm::vec3 TransformExtent(const glm::mat4& m, const glm::vec3& extent) {
    // The corners are the centre plus or minus each half extent, so the absolute columns add up to
    // the farthest reach on each output axis. A half extent of (1, 1, 0) turned 45 degrees about z
    // gives about (1.41, 1.41, 0). The translation column is left out; the centre is transformed
    // apart.
    glm::vec3 out(0.0f);
    for (int col = 0; col < 3; ++col) out += glm::abs(glm::vec3(m[col])) * extent[col];
    return out;
}

QuadShape ToQuadShape(SpriteRenderer::Shape shape) {
    switch (shape) {
        case SpriteRenderer::Shape::Quad:
            return QuadShape::Solid;
        case SpriteRenderer::Shape::Circle:
            return QuadShape::Ellipse;
        case SpriteRenderer::Shape::RoundedQuad:
            return QuadShape::RoundedRect;
        case SpriteRenderer::Shape::Triangle:
            return QuadShape::Triangle;
        case SpriteRenderer::Shape::Diamond:
            return QuadShape::Diamond;
        case SpriteRenderer::Shape::Frame:
            return QuadShape::Frame;
    }
    return QuadShape::Solid;
}

bool Visible(const Component& c) {
    return c.IsActiveAndEnabled();
}

}  // namespace

void RenderFrameBuilder::Build(Engine& engine, RenderFrame& frame) {
    stats_ = {};
    frame.screenSize = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // A changed generation means a cached pointer may lead to a destroyed mesh, so this comes
    // before GatherMeshes reads the cache.
    if (meshGeneration_ != MeshLibrary::Generation()) {
        resolved_.clear();
        meshGeneration_ = MeshLibrary::Generation();
    }
    GatherMeshes(engine);
    GatherSprites(engine);
    skies_.clear();
    for (Component* c : engine.ComponentsOfType<SkyRenderer>())
        if (auto* sky = static_cast<SkyRenderer*>(c); sky->visible && Visible(*sky))
            skies_.push_back(sky);

    particleSystems_.clear();
    for (Component* c : engine.ComponentsOfType<ParticleSystem>())
        if (auto* p = static_cast<ParticleSystem*>(c); p->ParticleCount() > 0 && Visible(*p))
            particleSystems_.push_back(p);
    trails_.clear();
    // A strip piece needs two points, and AddTrails counts on having them when it takes size() -
    // 1.
    for (Component* c : engine.ComponentsOfType<TrailRenderer>())
        if (auto* t = static_cast<TrailRenderer*>(c); t->PositionCount() > 1 && Visible(*t))
            trails_.push_back(t);

    // The frame's views and their lists are reused from the last frame, capacity and all.
    Camera::AllCameras(cameras_);
    frame.views.resize(cameras_.size());
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        ResetView(frame.views[i]);
        BuildView(*cameras_[i], frame.views[i]);
    }
    // Renderers that went away must not leave entries that a new one at the same address
    // would take for its own; the names are compared too, but the map should not grow.
    if (resolved_.size() > meshItems_.size() * 2 + 64) resolved_.clear();
}

const RenderFrameBuilder::Resolved& RenderFrameBuilder::Resolve(const MeshRenderer& r) {
    Resolved& entry = resolved_[&r];
    // An entry without a mesh is looked up again each time: registering a new name does not change
    // the generation, so this is how a late mesh gets noticed.
    if (entry.mesh && entry.meshName == r.mesh && entry.materialName == r.material) return entry;
    entry.meshName = r.mesh;
    entry.materialName = r.material;
    entry.mesh = MeshLibrary::Get(r.mesh);
    entry.material = &MaterialLibrary::Get(r.material);
    if (entry.mesh) {
        // Measured at lookup because Bounds walks every vertex; culling then only transforms this
        // box.
        const MeshBounds b = entry.mesh->Bounds();
        entry.boundsCenter = b.Center();
        entry.boundsExtent = b.Size() * 0.5f;
    }
    return entry;
}

void RenderFrameBuilder::ResetView(RenderView& view) {
    // BuildView sets the sky only for a Skybox camera, and the Add steps append to shapes, so last
    // frame's values must go. The other fields are overwritten.
    view.sky.reset();
    view.shapes.clear();
    // Batches stay (with their instance lists) until the view is built; NextBatch reuses them.
}

MeshBatch& RenderFrameBuilder::NextBatch(std::vector<MeshBatch>& batches, std::size_t& used,
                                         const Mesh* mesh, const Material* material) {
    // Batches past `used` are leftovers from the last frame, taken over before a new one is made.
    // The next call may move the list, so the reference is for immediate use, and the caller trims
    // what is left with resize.
    if (used == batches.size()) batches.emplace_back();
    MeshBatch& batch = batches[used++];
    batch.mesh = mesh;
    batch.material = material;
    batch.instances.clear();
    return batch;
}

void RenderFrameBuilder::GatherMeshes(Engine& engine) {
    meshItems_.clear();
    for (Component* c : engine.ComponentsOfType<MeshRenderer>()) {
        auto* r = static_cast<MeshRenderer*>(c);
        if (!r->visible || !Visible(*r)) continue;
        const Resolved& res = Resolve(*r);
        if (!res.mesh || res.mesh->Empty()) continue;
        // A material alpha of 0.5 with a tint of 0.5 gives 0.25, which is transparent; the limit
        // of 0.999 lets a product rounded just below 1 stay opaque.
        const float alpha = res.material->alpha * r->tint.w;
        if (alpha <= 0.0f) continue;
        // The item points into resolved_, so that map must keep its entries in place while later
        // renderers are added, and may be cleared only once the views are built.
        meshItems_.push_back({&res, r->GetTransform().LocalToWorld(), r->tint,
                              r->GetGameObject().Layer(), r->sortingOrder, alpha < 0.999f});
    }
}

void RenderFrameBuilder::GatherSprites(Engine& engine) {
    sprites_.clear();
    for (Component* c : engine.ComponentsOfType<SpriteRenderer>())
        if (auto* s = static_cast<SpriteRenderer*>(c);
            s->visible && s->color.w > 0.0f && Visible(*s))
            sprites_.push_back(s);
}

void RenderFrameBuilder::BuildView(const Camera& camera, RenderView& view) {
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix();
    view.pixelRect = camera.PixelRect();
    view.background = camera.backgroundColor;
    view.clearColor = camera.clearFlags == Camera::ClearFlags::Skybox ||
                      camera.clearFlags == Camera::ClearFlags::SolidColor;
    view.clearDepth = camera.clearFlags != Camera::ClearFlags::Nothing;
    if (camera.clearFlags == Camera::ClearFlags::Skybox) view.sky = FindSky(camera);
    AddMeshes(camera, view);
    // These three share view.shapes, so trails come after all sprites and particles after all
    // trails, whatever their depth.
    AddSprites(camera, view);
    AddTrails(camera, view);
    AddParticles(camera, view);
}

std::optional<SkyGradient> RenderFrameBuilder::FindSky(const Camera& camera) const {
    // The first match wins; with none, the view has only its background colour.
    for (const SkyRenderer* sky : skies_)
        if (camera.DrawsLayer(sky->GetGameObject().Layer()))
            return SkyGradient{sky->top, sky->bottom};
    return std::nullopt;
}

void RenderFrameBuilder::AddMeshes(const Camera& camera, RenderView& view) {
    // The visible volume is a box that does not widen with distance; z is unused, as depth is
    // tested against the clip planes.
    const glm::vec3 half(camera.HalfWidth(), camera.HalfHeight(), 0.0f);
    transparent_.clear();
    std::size_t opaqueUsed = 0;
    for (std::size_t i = 0; i < meshItems_.size(); ++i) {
        const MeshItem& item = meshItems_[i];
        if (!camera.DrawsLayer(item.layer)) continue;
        ++stats_.meshRenderers;
        const glm::mat4 toView = view.view * item.model;
        // Centre and half extents in view space, where z grows away from the camera. With half.x =
        // 10, a centre at x = 12 and extent 1 starts at 11 and is culled; with extent 3 it starts
        // at 9 and stays.
        const glm::vec3 c = glm::vec3(toView * glm::vec4(item.resolved->boundsCenter, 1.0f));
        const glm::vec3 e = TransformExtent(toView, item.resolved->boundsExtent);
        if (c.x - e.x > half.x || c.x + e.x < -half.x || c.y - e.y > half.y ||
            c.y + e.y < -half.y || c.z + e.z < camera.nearClip || c.z - e.z > camera.farClip) {
            ++stats_.culled;
            continue;
        }
        if (item.transparent) {
            transparent_.push_back({&item, c.z, i});
            continue;
        }
        // Batches in order of first appearance; a castle has a few dozen, so a scan beats a map.
        const Mesh* mesh = item.resolved->mesh;
        const Material* material = item.resolved->material;
        MeshBatch* batch = nullptr;
        for (std::size_t b = 0; b < opaqueUsed && !batch; ++b)
            if (view.opaque[b].mesh == mesh && view.opaque[b].material == material)
                batch = &view.opaque[b];
        if (!batch) batch = &NextBatch(view.opaque, opaqueUsed, mesh, material);
        batch->instances.push_back({item.model, item.tint});
    }
    view.opaque.resize(opaqueUsed);
    // Lower sorting orders first, then farther before nearer, then gather order, so that a tie has
    // one fixed outcome.
    std::sort(transparent_.begin(), transparent_.end(), [](const auto& a, const auto& b) {
        if (a.item->sortingOrder != b.item->sortingOrder)
            return a.item->sortingOrder < b.item->sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    std::size_t transparentUsed = 0;
    // One batch each, even for the same mesh and material, since merging would break the sorted
    // order.
    for (const Transparent& t : transparent_)
        NextBatch(view.transparent, transparentUsed, t.item->resolved->mesh,
                  t.item->resolved->material)
            .instances.push_back({t.item->model, t.item->tint});
    view.transparent.resize(transparentUsed);
    stats_.batches += static_cast<int>(view.opaque.size() + view.transparent.size());
}

void RenderFrameBuilder::AddSprites(const Camera& camera, RenderView& view) {
    std::vector<Placed>& placed = placed_;
    placed.clear();
    const float reach = camera.HalfWidth() + camera.HalfHeight();
    for (const SpriteRenderer* s : sprites_) {
        if (!camera.DrawsLayer(s->GetGameObject().Layer())) continue;
        const glm::vec3 p = s->GetTransform().Position();
        const glm::vec3 c = glm::vec3(view.view * glm::vec4(p, 1.0f));
        const glm::vec2 size = s->WorldSize();
        // A bound that holds for any roll: a 3 by 4 sprite reaches 2.5 from its centre, and r is
        // 3.5. With `reach` generous too, some sprites just off screen pass.
        const float r = 0.5f * (size.x + size.y);
        if (std::abs(c.x) > reach + r || std::abs(c.y) > reach + r || c.z < camera.nearClip ||
            c.z > camera.farClip)
            continue;
        placed.push_back({s, p, c.z, placed.size()});
    }
    // The place in the list breaks ties, as std::stable_sort would, without its scratch buffer.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.sprite->sortingOrder != b.sprite->sortingOrder)
            return a.sprite->sortingOrder < b.sprite->sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    // Sprites face the camera: their axes are the camera's, turned by the sprite's own roll.
    const glm::mat3 cameraAxes = glm::mat3(glm::inverse(view.view));
    for (const Placed& p : placed) {
        const SpriteRenderer& s = *p.sprite;
        const float roll = glm::radians(s.GetTransform().EulerAngles().z);
        const glm::vec3 right = cameraAxes * glm::vec3(std::cos(roll), std::sin(roll), 0.0f);
        const glm::vec3 up = cameraAxes * glm::vec3(-std::sin(roll), std::cos(roll), 0.0f);
        const glm::vec2 half = s.WorldSize() * 0.5f;
        QuadShapeSpec spec;
        spec.center = p.position;
        // Flipping turns the axis itself round, so the layers of a sprite, which are placed along
        // it, are mirrored too.
        spec.right = s.flipX ? -right : right;
        spec.up = s.flipY ? -up : up;
        spec.halfSize = half;
        spec.color = s.color;
        spec.kind = ToQuadShape(s.shape);
        spec.param = s.shape == SpriteRenderer::Shape::Frame ? s.frameWidth : s.cornerRadius;
        // Without a definition the sprite is drawn as its plain shape. With one, each layer's own
        // kind and param replace those set above.
        const SpriteDef* def = s.sprite.empty() ? nullptr : SpriteLibrary::Get(s.sprite);
        if (def)
            QuadBuilder::AppendSprite(view.shapes, spec, *def);
        else
            QuadBuilder::Append(view.shapes, spec);
        ++stats_.sprites;
    }
}

}  // namespace sc

namespace sc {

void RenderFrameBuilder::AddParticles(const Camera& camera, RenderView& view) {
    const glm::mat3 cameraAxes = glm::mat3(glm::inverse(view.view));
    for (const ParticleSystem* system : particleSystems_) {
        if (!camera.DrawsLayer(system->GetGameObject().Layer())) continue;
        const bool local = system->simulationSpace == ParticleSimulationSpace::Local;
        // Only the position goes through this matrix; size and roll are used as they are, in the
        // camera's axes. Other particles already have world positions, hence the identity.
        const glm::mat4 toWorld = local ? system->SimulationToWorld() : glm::mat4(1.0f);
        for (const Particle& p : system->Particles()) {
            // Particles are neither tested against the view nor sorted: they follow the order in
            // which the system holds them.
            if (p.color.w <= 0.0f) continue;
            const float roll = glm::radians(p.rotation);
            QuadShapeSpec spec;
            spec.center = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
            spec.right = cameraAxes * glm::vec3(std::cos(roll), std::sin(roll), 0.0f);
            spec.up = cameraAxes * glm::vec3(-std::sin(roll), std::cos(roll), 0.0f);
            spec.halfSize = glm::vec2(p.size.x, p.size.y) * 0.5f;
            spec.color = p.color;
            spec.kind = QuadShape::Ellipse;
            QuadBuilder::Append(view.shapes, spec);
            ++stats_.particles;
        }
    }
}

void RenderFrameBuilder::AddTrails(const Camera& camera, RenderView& view) {
    const glm::vec3 forward = glm::mat3(glm::inverse(view.view)) * glm::vec3(0.0f, 0.0f, 1.0f);
    for (const TrailRenderer* trail : trails_) {
        if (!camera.DrawsLayer(trail->GetGameObject().Layer())) continue;
        const auto& points = trail->Points();
        // Each point's side offset runs across the trail, in the plane facing the camera.
        auto side = [&](std::size_t i) {
            // The direction at a point is taken across both neighbours, and at an end from the one
            // there is: with three points, 0 to 1, 0 to 2 and 1 to 2.
            const std::size_t a = i == 0 ? 0 : i - 1;
            const std::size_t b = std::min(i + 1, points.size() - 1);
            glm::vec3 along = points[b].position - points[a].position;
            glm::vec3 across = glm::cross(along, forward);
            const float len = glm::length(across);
            // The cross product vanishes when the trail runs straight along the view or the two
            // points coincide; world up then stands in, which avoids dividing by zero.
            across = len > 1e-6f ? across / len : glm::vec3(0.0f, 1.0f, 0.0f);
            return across * (0.5f * trail->WidthAt(points[i]));
        };
        // Each piece starts with the side its predecessor ended on, so neighbours share an edge
        // and bends leave no gap. Five points make four pieces.
        glm::vec3 prevSide = side(0);
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const glm::vec3 nextSide = side(i + 1);
            const glm::vec3& p0 = points[i].position;
            const glm::vec3& p1 = points[i + 1].position;
            QuadBuilder::AppendQuadCorners(view.shapes, p0 - prevSide, p0 + prevSide, p1 - nextSide,
                                           p1 + nextSide, trail->ColorAt(points[i]),
                                           trail->ColorAt(points[i + 1]));
            prevSide = nextSide;
            ++stats_.trailSegments;
        }
    }
}

}  // namespace sc
