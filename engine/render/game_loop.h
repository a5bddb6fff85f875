#pragma once

#include <string>
#include <vector>

#include "engine/platform/sdl/sdl_gamepads.h"

namespace sc {

class Engine;
class RenderPipeline;
class SdlWindow;

// The windowed main loop: input, one Engine::Tick with the real frame time, drawing, swap;
// at the display's refresh with vsync, else held to the target frame rate. It sleeps while
// the window is minimised and ends when the window is closed or the application quits.
// Game controllers play beside mouse, touch and keys, and vibration goes to the pad played.
class GameLoop {
  public:
    GameLoop(Engine& engine, SdlWindow& window, RenderPipeline& pipeline);

    // Returns the exit code.
    int Run();
    // The same loop a frame at a time, for a host that calls back once per display frame (the
    // browser): Begin once, Frame until it returns false, then End.
    void Begin();
    bool Frame();
    int End();
    // While paused nothing is stepped or drawn (the page is hidden); events are still read.
    void SetPaused(bool paused) { hostPaused_ = paused; }
    // Ends the loop once this much real time has passed since Run began; 0 never.
    void SetQuitAfter(double seconds) { quitAfter_ = seconds; }

  private:
    // One frame's tick and drawing: when it began (seconds since the loop began), its wall
    // time and the main thread's CPU time, and the CPU time of the tick alone, in milliseconds.
    struct FrameRecord {
        double startSeconds;
        double wallMs;
        double cpuMs;
        double tickCpuMs;
    };
    // With SHIELDCLIMB_FRAME_TIMES naming a file, every frame's times are written there when
    // the loop ends (a developer's and the tests' view of hitches).
    void RecordFrame(double frameStart, double cpuStart, double tickCpuEnd);
    void WriteFrameTimes() const;

    // False once the loop should end.
    bool PumpEvents();
    void Limit(double frameStart) const;

    Engine& engine_;
    SdlWindow& window_;
    RenderPipeline& pipeline_;
    SdlGamepads gamepads_;
    bool paused_ = false;
    bool hostPaused_ = false;
    double quitAfter_ = 0.0;
    double last_ = 0.0;
    double started_ = 0.0;
    std::string frameTimesPath_;
    std::vector<FrameRecord> frames_;
};

}  // namespace sc
