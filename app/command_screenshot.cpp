#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>
#include <CLI/CLI.hpp>

#include "app/command_setup.h"
#include "app/commands.h"
#include "app/screenshot_scenes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl_framebuffer.h"
#include "engine/render/png_file.h"
#include "engine/render/render_pipeline.h"
#include "scenes/stage_preview.h"

namespace sc {

namespace {

struct ScreenshotOptions {
    std::string scene;
    std::string out;
    int width = 1080;
    int height = 1920;
    int frames = 1;
    StagePreview::Script stage;
};

constexpr float kFrameDelta = 1.0f / 60.0f;
// Not a scene of its own: the lobby and level of a stage, played for a moment.
constexpr const char* kStageScene = "Stage";

// Without any display server, SDL's offscreen driver still gives a GL context through EGL.
void PreferOffscreenWithoutDisplay() {
    if (std::getenv("SDL_VIDEODRIVER")) return;
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

std::string KnownScenes() {
    std::string names;
    for (const std::string& n : ScreenshotSceneNames()) names += (names.empty() ? "" : ", ") + n;
    names += std::string(", ") + kStageScene;
    return names;
}

int TakeScreenshot(const AppOptions& appOptions, const ScreenshotOptions& o) {
    PrepareHeadlessCommand(appOptions);
    Engine engine(appOptions.seed);
    RegisterScreenshotScenes(engine.Scenes());
    const bool stagePlay = o.scene == kStageScene;
    if (!stagePlay && !engine.Scenes().IsRegistered(o.scene)) {
        std::fprintf(stderr, "screenshot: there is no scene '%s' (known: %s)\n", o.scene.c_str(),
                     KnownScenes().c_str());
        return 2;
    }
    PreferOffscreenWithoutDisplay();
    Screen::SetSize(o.width, o.height);
    SdlWindow window;
    WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    settings.size = {64, 64};
    if (!window.Open(settings)) {
        std::fprintf(stderr, "screenshot: %s\n", window.Error().c_str());
        SDL_Quit();
        return 1;
    }
    int code = 1;
    {
        RenderPipeline pipeline;
        GlFramebuffer target;
        if (pipeline.Init() && target.Create({o.width, o.height})) {
            bool ready = true;
            if (stagePlay) {
                ready = StagePreview::Play(engine, o.stage);
            } else {
                engine.Scenes().LoadScene(o.scene);
                engine.Tick(0.0f);  // the load takes effect at the end of this frame
            }
            for (int i = 0; i < o.frames; ++i) engine.Tick(kFrameDelta);
            target.Bind();
            pipeline.Render(engine, {o.width, o.height});
            const RgbaImage image = GlFramebuffer::ReadPixels({o.width, o.height});
            GlFramebuffer::BindDefault();
            if (ready && PngFile::Write(o.out, image)) {
                const auto& stats = pipeline.LastStats();
                std::printf("wrote %s (%dx%d, scene %s, %d frames, %d draw calls)\n", o.out.c_str(),
                            o.width, o.height, o.scene.c_str(), o.frames, stats.gpu.drawCalls);
                code = 0;
            }
        }
    }
    window.Close();
    SDL_Quit();
    return code;
}

const CommandRegistrar kScreenshot{
    Command{"screenshot", "draw one frame of a scene to a PNG file (works without a screen)",
            [](CLI::App& sub, AppOptions& options) -> std::function<int()> {
                auto o = std::make_shared<ScreenshotOptions>();
                sub.add_option("--scene", o->scene, "the scene to draw")->required();
                sub.add_option("--out", o->out, "the PNG file to write")->required();
                sub.add_option("--width", o->width, "picture width in pixels")
                    ->check(CLI::Range(1, 8192))
                    ->capture_default_str();
                sub.add_option("--height", o->height, "picture height in pixels")
                    ->check(CLI::Range(1, 8192))
                    ->capture_default_str();
                sub.add_option("--frames", o->frames, "frames to step (1/60 s each) before drawing")
                    ->check(CLI::Range(0, 100000))
                    ->capture_default_str();
                sub.add_option("--stage", o->stage.stage, "for --scene Stage: the stage to play")
                    ->check(CLI::Range(1, 100000))
                    ->capture_default_str();
                sub.add_option("--climb", o->stage.climbSeconds,
                               "for --scene Stage: seconds the button is held (climbing)")
                    ->check(CLI::Range(0.0f, 600.0f))
                    ->capture_default_str();
                sub.add_option("--guard", o->stage.guardSeconds,
                               "for --scene Stage: seconds with the shield up before the picture")
                    ->check(CLI::Range(0.0f, 600.0f))
                    ->capture_default_str();
                return [&options, o] { return TakeScreenshot(options, *o); };
            }}};

}  // namespace

}  // namespace sc
