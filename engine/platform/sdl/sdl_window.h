#pragma once

#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace sc {

struct WindowSettings {
    std::string title = "Shieldclimb";
    glm::ivec2 size{540, 960};  // portrait 9:16, in window points
    bool resizable = true;
    bool hidden = false;  // screenshots and tests draw without showing anything
    bool vsync = true;
    bool preferGles = false;  // try GLES 3.0 before desktop GL (as on phones)
};

// The SDL window with its GL context (3.3 core, or GLES 3.0 where desktop GL is missing).
// High-DPI aware: the drawable size, not the window size, is what gets drawn.
class SdlWindow {
  public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Empty when a window can be shown here, else why not, in a few words. Initialises video.
    static std::string DisplayProblem();

    // False, with the reason logged and kept in Error(), when no window or context can be had.
    bool Open(const WindowSettings& settings);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    const std::string& Error() const { return error_; }

    glm::ivec2 DrawableSize() const;
    glm::ivec2 WindowSize() const;
    bool IsMinimised() const;
    bool IsFullscreen() const;
    void ToggleFullscreen();
    bool HasVsync() const { return vsync_; }
    bool IsGles() const { return gles_; }
    void Swap();
    SDL_Window* Handle() const { return window_; }

  private:
    bool TryContext(bool gles);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool gles_ = false;
    bool ownsVideo_ = false;
    std::string error_;
};

}  // namespace sc
