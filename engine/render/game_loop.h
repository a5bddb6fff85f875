#pragma once

namespace sc {

class Engine;
class RenderPipeline;
class SdlWindow;

// The windowed main loop: input, one Engine::Tick with the real frame time, drawing, swap;
// at the display's refresh with vsync, else held to the target frame rate. It sleeps while
// the window is minimised and ends when the window is closed or the application quits.
class GameLoop {
  public:
    GameLoop(Engine& engine, SdlWindow& window, RenderPipeline& pipeline)
        : engine_(engine), window_(window), pipeline_(pipeline) {}

    // Returns the exit code.
    int Run();
    // Ends the loop once this much real time has passed since Run began; 0 never.
    void SetQuitAfter(double seconds) { quitAfter_ = seconds; }

  private:
    // False once the loop should end.
    bool PumpEvents();
    void Limit(double frameStart) const;

    Engine& engine_;
    SdlWindow& window_;
    RenderPipeline& pipeline_;
    bool paused_ = false;
    double quitAfter_ = 0.0;
};

}  // namespace sc
