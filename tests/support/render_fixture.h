#pragma once

#include <cstdlib>
#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl_framebuffer.h"
#include "engine/render/render_pipeline.h"

namespace sc {

// A hidden window on SDL's offscreen driver (EGL, no display needed), a pipeline and an
// offscreen target of the picture's size. Skips when no GL context can be made at all.
class RenderFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    // Whether the context should be GLES 3.0, as phones have.
    virtual bool PreferGles() const { return false; }

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Screen::SetSize(kWidth, kHeight);
        WindowSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        settings.size = {64, 64};
        settings.preferGles = PreferGles();
        if (!window.Open(settings)) GTEST_SKIP() << "no GL context here: " << window.Error();
        pipeline = std::make_unique<RenderPipeline>();
        ASSERT_TRUE(pipeline->Init());
        target = std::make_unique<GlFramebuffer>();
        ASSERT_TRUE(target->Create({kWidth, kHeight}));
    }
    void TearDown() override {
        pipeline.reset();
        target.reset();
        window.Close();
        SDL_Quit();
    }

    RgbaImage Draw() {
        target->Bind();
        pipeline->Render(engine, {kWidth, kHeight});
        RgbaImage image = GlFramebuffer::ReadPixels({kWidth, kHeight});
        GlFramebuffer::BindDefault();
        return image;
    }

    Engine engine;
    SdlWindow window;
    std::unique_ptr<GlFramebuffer> target;
    std::unique_ptr<RenderPipeline> pipeline;
};

}  // namespace sc
