#include "engine/render/game_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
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

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Enough for an hour at 60 frames a second; later frames are not recorded.
constexpr std::size_t kMaxRecordedFrames = 60 * 60 * 60;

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
    // The wait ends after 100 ms even without an event, so a minimised window still checks for
    // quitting and for quitAfter_ about ten times a second.
    bool have = wait ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
    while (have) {
        if (e.type == SDL_QUIT) return false;
        if (e.type == SDL_WINDOWEVENT) {
            window_.NoteWindowEvent(e.window);
            // Key releases go to another window once the focus is lost, so held input is cleared
            // here or it would stay pressed.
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
    if (const char* path = std::getenv("SHIELDCLIMB_FRAME_TIMES"); path && *path) {
        frameTimesPath_ = path;
        frames_.reserve(4096);
    }
}

void GameLoop::RecordFrame(double frameStart, double cpuStart, double tickCpuEnd) {
    if (frames_.size() >= kMaxRecordedFrames) return;
    frames_.push_back({frameStart - started_, (Now() - frameStart) * 1000.0,
                       (ThreadCpuSeconds() - cpuStart) * 1000.0, (tickCpuEnd - cpuStart) * 1000.0});
}

void GameLoop::WriteFrameTimes() const {
    if (frameTimesPath_.empty()) return;
    std::ofstream out(frameTimesPath_);
    out << "frame start_s wall_ms cpu_ms tick_cpu_ms\n";
    for (std::size_t i = 0; i < frames_.size(); ++i)
        out << i << ' ' << frames_[i].startSeconds << ' ' << frames_[i].wallMs << ' '
            << frames_[i].cpuMs << ' ' << frames_[i].tickCpuMs << '\n';
    if (!out) Log::Error("frame times could not be written to {}", frameTimesPath_);
}

bool GameLoop::Frame() {
    if (!PumpEvents()) return false;
    const double frameStart = Now();
    const double cpuStart = frameTimesPath_.empty() ? 0.0 : ThreadCpuSeconds();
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
    const double tickCpuEnd = frameTimesPath_.empty() ? 0.0 : ThreadCpuSeconds();
    SdlInput::SyncTextInput();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    pipeline_.Render(engine_, drawable);
    window_.Swap();
    if (!frameTimesPath_.empty()) RecordFrame(frameStart, cpuStart, tickCpuEnd);
    return true;
}

int GameLoop::End() {
    Log::Info("window closed; quitting");
    WriteFrameTimes();
    // The device rumbles this loop's pads, which go with it.
    engine_.GetSystem<HapticsSystem>().SetDevice(nullptr);
    Application::Quit();
    return 0;
}

}  // namespace sc
