#include "engine/render/game_loop.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input_system.h"
#include "engine/platform/haptics_system.h"
#include "engine/platform/sdl/sdl_haptics.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/render_pipeline.h"

namespace sc {

namespace {

double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool IsFullscreenChord(const SDL_KeyboardEvent& key) {
    return key.keysym.sym == SDLK_F11 ||
           (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT));
}

}  // namespace

GameLoop::GameLoop(Engine& engine, SdlWindow& window, RenderPipeline& pipeline)
    : engine_(engine),
      window_(window),
      pipeline_(pipeline),
      gamepads_(engine.GetSystem<InputSystem>()) {}

bool GameLoop::PumpEvents() {
    SdlInput input(engine_.GetSystem<InputSystem>(), window_);
    SDL_Event e;
    // While minimised nothing is drawn: wait for the next event instead of spinning.
    const bool wait = window_.IsMinimised();
    bool have = wait ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
    while (have) {
        if (e.type == SDL_QUIT) return false;
        if (e.type == SDL_WINDOWEVENT) {
            window_.NoteWindowEvent(e.window);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                engine_.GetSystem<InputSystem>().Reset();
                Application::SetFocused(false);
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocused(true);
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) paused_ = true;
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) paused_ = false;
        } else if (e.type == SDL_KEYDOWN && !e.key.repeat && IsFullscreenChord(e.key)) {
            window_.ToggleFullscreen();
        } else if (!gamepads_.Handle(e)) {
            input.Handle(e);
        }
        have = SDL_PollEvent(&e) != 0;
    }
    return !Application::IsQuitting();
}

void GameLoop::Limit(double frameStart) const {
    const int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
    // Vsync paces the loop already, unless the game asks for less than the display gives.
    if (window_.HasVsync() && fps >= 60) return;
    const double target = 1.0 / fps;
    const double left = target - (Now() - frameStart);
    // The kernel's timers wake within a few tens of microseconds: sleeping to the end of the
    // frame keeps the pace without a core spinning through the last milliseconds.
    if (left > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

int GameLoop::Run() {
    Begin();
    while (Frame()) Limit(last_);
    return End();
}

void GameLoop::Begin() {
    // Typing only while an input field has the focus; SDL starts with it on.
    SDL_StopTextInput();
    engine_.GetSystem<HapticsSystem>().SetDevice(std::make_unique<SdlHaptics>(&gamepads_));
    last_ = Now();
    started_ = last_;
}

bool GameLoop::Frame() {
    if (!PumpEvents()) return false;
    const double frameStart = Now();
    if (quitAfter_ > 0.0 && frameStart - started_ >= quitAfter_) return false;
    if (paused_ || hostPaused_ || window_.IsMinimised()) {
        last_ = frameStart;  // the time away is not played as one long frame
        return true;
    }
    const float delta = static_cast<float>(std::min(frameStart - last_, 0.25));
    last_ = frameStart;
    const glm::ivec2 drawable = window_.DrawableSize();
    Screen::SetSize(drawable.x, drawable.y);
    engine_.Tick(delta);
    SdlInput::SyncTextInput();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    pipeline_.Render(engine_, drawable);
    window_.Swap();
    return true;
}

int GameLoop::End() {
    Log::Info("window closed; quitting");
    // The device rumbles this loop's pads, which go with it.
    engine_.GetSystem<HapticsSystem>().SetDevice(nullptr);
    Application::Quit();
    return 0;
}

}  // namespace sc
