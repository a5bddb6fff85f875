#pragma once

#include <cstdlib>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/screen.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl_framebuffer.h"
#include "engine/render/render_pipeline.h"

namespace sc {

// A hidden window (SDL's offscreen driver unless another is asked for), the game's render
// pipeline and an offscreen target of `size`, for benchmarks that draw real frames.
struct OffscreenTarget {
    SdlWindow window;
    std::unique_ptr<RenderPipeline> pipeline;
    std::unique_ptr<GlFramebuffer> target;

    // False when no GL context could be made.
    bool Open(glm::ivec2 size) {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Screen::SetSize(size.x, size.y);
        WindowSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        settings.size = {64, 64};
        if (!window.Open(settings)) return false;
        pipeline = std::make_unique<RenderPipeline>();
        target = std::make_unique<GlFramebuffer>();
        return pipeline->Init() && target->Create(size);
    }
};

}  // namespace sc
