/*
 * Runs a frame in two steps over stored state: BuildFrame fills frame_ and ui_ from the scene and
 * the UI, and DrawFrame hands both to the renderer, so a build has to come before the draw that
 * shows it. Init must have succeeded before anything is drawn. Scene and UI item statistics date
 * from the last build, GPU ones from the last draw.
 */
#include "engine/render/render_pipeline.h"

#include "engine/core/engine.h"
#include "engine/platform/localization.h"
#include "engine/platform/sdl/sdl_text.h"
#include "engine/platform/sdl/sdl_text_metrics.h"
#include "engine/render/gl_text_cache.h"
#include "engine/render/ui_frame_builder.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/ui_draw_list.h"

namespace sc {

RenderPipeline::RenderPipeline()
    : text_(std::make_shared<SdlText>()),
      renderer_(std::make_unique<Renderer>()),
      uiList_(std::make_unique<UiDrawList>()),
      uiBuilder_(std::make_unique<UiFrameBuilder>()) {
    // The cache keeps a reference to the text object; text_ is declared first, so it is released
    // after the cache.
    textCache_ = std::make_unique<GlTextCache>(*text_);
}

RenderPipeline::~RenderPipeline() {
    if (installedMetrics_) TextMetrics::SetCurrent(nullptr);
}

bool RenderPipeline::Init() {
    if (!renderer_->Init()) return false;
    // Without working fonts the pipeline still starts; BuildFrame then passes no text cache.
    if (text_->Ok()) {
        TextMetrics::SetCurrent(std::make_shared<SdlTextMetrics>(text_));
        installedMetrics_ = true;
    }
    return true;
}

void RenderPipeline::BuildFrame(Engine& engine) {
    sceneBuilder_.Build(engine, frame_);
    uiList_->Build();
    uiBuilder_->Build(uiList_->Items(), Localization::CurrentLanguage(),
                      text_->Ok() ? textCache_.get() : nullptr, ui_);
    stats_.scene = sceneBuilder_.LastStats();
    stats_.uiItems = static_cast<int>(uiList_->Items().size());
}

void RenderPipeline::DrawFrame(glm::ivec2 targetSize) {
    renderer_->Draw(frame_, ui_, targetSize);
    // Ages the text lines by one frame, after the draw that may still use their textures.
    textCache_->EndFrame();
    stats_.gpu = renderer_->LastStats();
}

void RenderPipeline::Render(Engine& engine, glm::ivec2 targetSize) {
    BuildFrame(engine);
    DrawFrame(targetSize);
}

}  // namespace sc
