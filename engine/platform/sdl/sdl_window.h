#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/platform/window_placement.h"

struct SDL_Window;
struct SDL_WindowEvent;

namespace sc {

struct WindowSettings {
    std::string title = "Shieldclimb";
    glm::ivec2 size{540, 960};  // portrait 9:16, in window points
    int display = 0;            // where a window without a position is centred
    std::optional<glm::ivec2> position;
    bool fullscreen = false;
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
    // The connected displays' desktop areas (video must be initialised).
    static std::vector<DisplayArea> Displays();
    static constexpr glm::ivec2 kMinSize{180, 320};
    // A window manager's placement further off than this is its own choice, not a frame.
    static constexpr int kMaxFrameOffset = 64;
    // How long after leaving full screen the window's moves and resizes are the window
    // manager's restoring it, not the player's.
    static constexpr std::uint64_t kSettleMilliseconds = 500;

    // False, with the reason logged and kept in Error(), when no window or context can be had.
    bool Open(const WindowSettings& settings);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    const std::string& Error() const { return error_; }

    glm::ivec2 DrawableSize() const;
    glm::ivec2 WindowSize() const;
    bool IsMinimised() const;
    bool IsFullscreen() const;
    // Into full screen, or back to the windowed place and size the window had before.
    void ToggleFullscreen();
    // Follows the window's moves and resizes, so Placement() knows its windowed place. The
    // first move of the window (not full screen) after opening is the window manager's placement.
    void NoteWindowEvent(const SDL_WindowEvent& event);
    // Where the window is now, to be opened there again next time.
    WindowPlacement Placement() const;
    bool HasVsync() const { return vsync_; }
    bool IsGles() const { return gles_; }
    void Swap();
    SDL_Window* Handle() const { return window_; }

  private:
    bool TryContext(bool gles);
    void RememberWindowedRect();
    void RestoreWindowedRect();
    bool Settling() const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool gles_ = false;
    bool ownsVideo_ = false;
    std::optional<glm::ivec2> windowedPosition_;
    glm::ivec2 windowedSize_{0};
    // A window manager may place the window a frame's width away from where it was asked to
    // be; that offset is taken back off, so the window does not creep across the screen run
    // after run.
    std::optional<glm::ivec2> requestedPosition_;
    glm::ivec2 placementOffset_{0};
    bool placementSettled_ = false;
    std::uint64_t settlingUntil_ = 0;  // SDL ticks
    std::string error_;
};

}  // namespace sc
