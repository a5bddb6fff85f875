/*
 * Draws a prepared frame into the bound framebuffer: first the views in order, then the UI over
 * them. All shape vertices go up in one buffer, while mesh instances pass through another that is
 * refilled for a view's opaque meshes and again for its transparent ones, so one set must be drawn
 * before the next is uploaded. Within a view the order is clears, sky, opaque meshes, transparent
 * meshes, shapes. Init must have succeeded before Draw, and both need a current GL context.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/render/gl_mesh_cache.h"
#include "engine/render/gl_shader.h"
#include "engine/render/gl_shader_sources.h"
#include "engine/render/gl_shape_batch.h"

namespace sc {

namespace {

// Rounds the edges and takes the size from them, so that views sharing an edge meet without a gap.
// With x = 100.4 and width 50.3 the edges are 100 and 151, giving 51 pixels, and a neighbour
// starting at 150.7 begins at 151; rounding the width alone would give 50. The scissor is set as
// well because glClear ignores the viewport.
void SetViewport(const glm::vec4& r) {
    const auto x = static_cast<GLint>(std::lround(r.x));
    const auto y = static_cast<GLint>(std::lround(r.y));
    const auto w = static_cast<GLsizei>(std::lround(r.x + r.z)) - x;
    const auto h = static_cast<GLsizei>(std::lround(r.y + r.w)) - y;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
}

}  // namespace

Renderer::Renderer() = default;

// Frees only the raw GL names; the shaders, mesh cache and shape batch are freed by their owning
// pointers.
Renderer::~Renderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
}

bool Renderer::Init() {
    meshShader_ = std::make_unique<GlShader>();
    skyShader_ = std::make_unique<GlShader>();
    shapeShader_ = std::make_unique<GlShader>();
    // Stops at the first program that fails to build, before the buffers and textures are made.
    if (!meshShader_->Build("mesh", GlShaderSources::kMeshVertex, GlShaderSources::kMeshFragment) ||
        !skyShader_->Build("sky", GlShaderSources::kSkyVertex, GlShaderSources::kSkyFragment) ||
        !shapeShader_->Build("shape", GlShaderSources::kShapeVertex,
                             GlShaderSources::kShapeFragment))
        return false;
    meshes_ = std::make_unique<GlMeshCache>();
    shapes_ = std::make_unique<GlShapeBatch>();
    shapes_->Init();
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
    // Untextured shapes sample this, so one shader serves both.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    Log::Info("renderer: {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void Renderer::Draw(const RenderFrame& frame, const UiFrame& ui, glm::ivec2 targetSize) {
    stats_ = {};
    // Every shape of the frame goes up in one upload; views and the UI draw ranges of it.
    shapeScratch_.clear();
    std::vector<int> offsets;
    for (const RenderView& view : frame.views) {
        // Where this view's vertices start in the joined array. Views with 12 and 6 vertices start
        // at 0 and 12 and the UI at 18, so a UI range whose first is 6 is drawn from 24.
        offsets.push_back(static_cast<int>(shapeScratch_.size()));
        shapeScratch_.insert(shapeScratch_.end(), view.shapes.begin(), view.shapes.end());
    }
    const int uiOffset = static_cast<int>(shapeScratch_.size());
    shapeScratch_.insert(shapeScratch_.end(), ui.vertices.begin(), ui.vertices.end());
    shapes_->Upload(shapeScratch_);
    stats_.shapeVertices = static_cast<int>(shapeScratch_.size());

    glDisable(GL_CULL_FACE);
    // Stays on for the whole frame so that a view's clear is kept to its own rectangle, and goes
    // off at the end so later drawing is not cut.
    glEnable(GL_SCISSOR_TEST);
    SetViewport({0.0f, 0.0f, static_cast<float>(targetSize.x), static_cast<float>(targetSize.y)});
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (std::size_t i = 0; i < frame.views.size(); ++i) DrawView(frame.views[i], offsets[i]);
    DrawUi(ui, targetSize, uiOffset);
    glDisable(GL_SCISSOR_TEST);
}

// A view that does not clear depth is tested against what earlier views left there. On return
// depth writes are on again and the depth test is off.
void Renderer::DrawView(const RenderView& view, int shapeOffset) {
    SetViewport(view.pixelRect);
    GLbitfield clear = 0;
    if (view.clearColor) {
        glClearColor(view.background.x, view.background.y, view.background.z, 1.0f);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    // glClear obeys the depth mask, so writes must be on before the depth is cleared.
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
    if (view.sky) DrawSky(*view.sky);

    glEnable(GL_DEPTH_TEST);
    // The colour pass meets the very depths the depth pass wrote, so equal must pass; GL_LESS
    // would reject the opaque meshes.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    DrawOpaque(view);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target stays opaque: 0.5 over 1 gives 0.5 + 1 * 0.5 = 1,
    // where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent meshes and shapes are hidden by opaque ones but do not hide each other, so they
    // blend in the order given.
    glDepthMask(GL_FALSE);
    // Replaces the opaque instances, whose draws have been issued by now.
    UploadInstances(view.transparent);
    DrawBatches(view, view.transparent);

    if (!view.shapes.empty()) {
        shapeShader_->Use();
        shapeShader_->Set("uViewProjection", view.projection * view.view);
        shapeShader_->Set("uTexture", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, whiteTexture_);
        shapes_->Draw(shapeOffset, static_cast<int>(view.shapes.size()));
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

// Writes no depth, so it stays behind the meshes drawn after it. It leaves the depth test off, and
// DrawView turns that on next.
void Renderer::DrawSky(const SkyGradient& sky) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    skyShader_->Use();
    skyShader_->Set("uTop", sky.top);
    skyShader_->Set("uBottom", sky.bottom);
    // The vertices come from gl_VertexID, but a core profile still needs a vertex array bound to
    // draw.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

// Every batch's instances go into the one instance buffer, side by side, before the draws: the
// buffer grows when a frame needs more and is otherwise given fresh storage once per call, not
// once per batch.
void Renderer::UploadInstances(const std::vector<MeshBatch>& batches) {
    if (batches.empty()) return;
    std::size_t bytes = 0;
    for (const MeshBatch& batch : batches) bytes += batch.instances.size() * sizeof(MeshInstance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Grows to twice the need, so slowly rising counts do not resize it each time: with room for
    // 1000 bytes, a need of 1500 makes it 3000. It does not shrink.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes * 2, instanceCapacity_);
    // Passing null gives the buffer fresh storage, so the driver need not wait for draws that
    // still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
    std::size_t offset = 0;
    for (const MeshBatch& batch : batches) {
        const std::size_t size = batch.instances.size() * sizeof(MeshInstance);
        if (size)
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                            static_cast<GLsizeiptr>(size), batch.instances.data());
        offset += size;
    }
}

// The opaque meshes go twice: first their depth alone, then their colour where they are the
// nearest. A software rasteriser shades every fragment that passes the depth test, and a
// closed mesh's far side or a wall behind the knight would otherwise be shaded before what
// hides it. The second pass draws in the same order against the finished depth, so each
// pixel keeps the colour of the last mesh drawn at its nearest depth, as in one pass.
void Renderer::DrawOpaque(const RenderView& view) {
    if (view.opaque.empty()) return;
    UploadInstances(view.opaque);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawBatches(view, view.opaque, Pass::Depth);
    // Colour writes come back and depth writes stop: the nearest depths are settled, and the
    // second pass only tests against them.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    DrawBatches(view, view.opaque);
    glDepthMask(GL_TRUE);
}

// Get may bind and unbind arrays while uploading a mesh, so it comes before the bind here. The
// start of the batch is set by moving the pointers, since GL 3.3 and GLES 3.0 have no base
// instance for draws, and they take the buffer bound to GL_ARRAY_BUFFER.
void Renderer::DrawInstances(const MeshBatch& batch, std::size_t at) {
    const GlMeshCache::Entry& gpu = meshes_->Get(*batch.mesh, instanceBuffer_);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    GlMeshCache::PointInstancesAt(at);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instances.size()));
    ++stats_.drawCalls;
}

// Draws batches whose instances UploadInstances put in the instance buffer.
void Renderer::DrawBatches(const RenderView& view, const std::vector<MeshBatch>& batches,
                           Pass pass) {
    if (batches.empty()) return;
    meshShader_->Use();
    meshShader_->Set("uViewProjection", view.projection * view.view);
    meshShader_->Set("uLightDirection", glm::normalize(lightDirection));
    std::size_t offset = 0;
    for (const MeshBatch& batch : batches) {
        const std::size_t at = offset;
        // Moves on even for a batch that is skipped below, because UploadInstances gave it room
        // too; otherwise later batches would read the wrong instances.
        offset += batch.instances.size() * sizeof(MeshInstance);
        if (!batch.mesh || batch.instances.empty()) continue;
        // Depth needs no material. Instances are counted in the colour pass only, so an opaque
        // batch adds two draw calls but its instances once.
        if (pass == Pass::Depth) {
            DrawInstances(batch, at);
            continue;
        }
        const Material& m = *batch.material;
        meshShader_->Set("uBase", m.base);
        meshShader_->Set("uShade", m.shade);
        meshShader_->Set("uEmissive", m.emissive);
        meshShader_->Set("uAlpha", m.alpha);
        DrawInstances(batch, at);
        stats_.instances += static_cast<int>(batch.instances.size());
    }
    glBindVertexArray(0);
}

void Renderer::DrawUi(const UiFrame& ui, glm::ivec2 targetSize, int shapeOffset) {
    if (ui.ranges.empty()) return;
    SetViewport({0.0f, 0.0f, static_cast<float>(targetSize.x), static_cast<float>(targetSize.y)});
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shapeShader_->Use();
    // Maps UI units to pixels one to one, with the origin at the bottom left and y upwards.
    shapeShader_->Set("uViewProjection", glm::ortho(0.0f, static_cast<float>(targetSize.x), 0.0f,
                                                    static_cast<float>(targetSize.y), -1.0f, 1.0f));
    shapeShader_->Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    const glm::vec4 full{0.0f, 0.0f, static_cast<float>(targetSize.x),
                         static_cast<float>(targetSize.y)};
    for (const UiDrawRange& range : ui.ranges) {
        // Resets the scissor, so the clip of the range before does not carry over to this one.
        SetViewport(full);
        if (range.clipped) {
            glScissor(static_cast<GLint>(std::floor(range.clip.x)),
                      static_cast<GLint>(std::floor(range.clip.y)),
                      static_cast<GLsizei>(std::ceil(range.clip.z)),
                      static_cast<GLsizei>(std::ceil(range.clip.w)));
        }
        glBindTexture(GL_TEXTURE_2D, range.texture ? range.texture : whiteTexture_);
        shapes_->Draw(shapeOffset + range.first, range.count);
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

}  // namespace sc
