#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/graphics/render_frame.h"
#include "engine/graphics/render_frame_builder.h"
#include "engine/render/renderer.h"

namespace sc {

class Engine;
class GlTextCache;
class SdlText;
class UiDrawList;
class UiFrameBuilder;

// One frame from scene to pixels: gathers the cameras' views and the UI draw list, and
// draws them into the bound framebuffer. Installs the fonts' metrics for UI layout while it
// lives. Needs a current GL context.
class RenderPipeline {
  public:
    struct Stats {
        RenderFrameBuilder::Stats scene;
        Renderer::Stats gpu;
        int uiItems = 0;
    };

    RenderPipeline();
    ~RenderPipeline();
    RenderPipeline(const RenderPipeline&) = delete;
    RenderPipeline& operator=(const RenderPipeline&) = delete;

    bool Init();
    // Builds and draws; the screen size should already be `targetSize`.
    void Render(Engine& engine, glm::ivec2 targetSize);
    // The two halves, for measuring them apart.
    void BuildFrame(Engine& engine);
    void DrawFrame(glm::ivec2 targetSize);

    const Stats& LastStats() const { return stats_; }
    Renderer& GetRenderer() { return *renderer_; }
    SdlText& Text() { return *text_; }

  private:
    std::shared_ptr<SdlText> text_;
    std::unique_ptr<GlTextCache> textCache_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UiDrawList> uiList_;
    std::unique_ptr<UiFrameBuilder> uiBuilder_;
    RenderFrameBuilder sceneBuilder_;
    RenderFrame frame_;
    UiFrame ui_;
    Stats stats_;
    bool installedMetrics_ = false;
};

}  // namespace sc
