/*
 * Opens one SDL window with an OpenGL or GLES context and keeps track of the place and size it has
 * as a plain window. Open starts video if needed, makes the window, then tries both kinds of
 * context; a failure on the way closes whatever was made. Window events passed to NoteWindowEvent
 * update the remembered rectangle, which ToggleFullscreen restores and Placement reports. That
 * rectangle is left alone while the window is full screen, maximised, minimised or still settling
 * after full screen.
 */
#include "engine/platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "engine/core/log.h"

namespace sc {

namespace {

bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// SDL falls back to its offscreen driver when nothing else works; that is only a display
// when someone asked for it.
bool IsHeadlessDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

SdlWindow::~SdlWindow() {
    Close();
}

std::string SdlWindow::DisplayProblem() {
    const char* requested = std::getenv("SDL_VIDEODRIVER");
#if defined(__linux__)
    // Asking SDL would have it probe (and complain about) every driver first.
    if (!requested && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
#endif
    if (!InitVideo()) return std::string("no video device (") + SDL_GetError() + ")";
    const char* driver = SDL_GetCurrentVideoDriver();
    // A headless driver passes only when the variable names that very driver:
    // SDL_VIDEODRIVER=dummy with the dummy driver running is accepted, while an offscreen driver
    // SDL chose by itself is not.
    if (IsHeadlessDriver(driver) && !(requested && std::strcmp(requested, driver) == 0))
        return "no display (neither DISPLAY nor WAYLAND_DISPLAY leads to a screen)";
    if (SDL_GetNumVideoDisplays() < 1) return "no display";
    return {};
}

bool SdlWindow::TryContext(bool gles) {
    // Clears what Open or a failed first attempt set, so that no attribute carries over from one
    // profile to the other.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    context_ = SDL_GL_CreateContext(window_);
    // Set on failure too, so the value means something only once a context exists; the last
    // attempt decides it.
    gles_ = gles;
    return context_ != nullptr;
}

bool SdlWindow::Open(const WindowSettings& settings) {
    Close();
    error_.clear();
    // Video that was already running, for example after DisplayProblem, is not owned by this
    // window, and Close then leaves it running.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (!InitVideo()) {
            error_ = std::string("cannot start SDL video: ") + SDL_GetError();
            Log::Error("{}", error_);
            return false;
        }
        ownsVideo_ = true;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // This is a special SDL value that carries the display number, not a coordinate; SDL works out
    // the centre from it for both axes.
    const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(settings.display));
    // The window must be made for the attributes the context will ask for.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    window_ =
        SDL_CreateWindow(settings.title.c_str(), settings.position ? settings.position->x : centred,
                         settings.position ? settings.position->y : centred, settings.size.x,
                         settings.size.y, flags);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        Log::Error("{}", error_);
        Close();
        return false;
    }
    const bool first = settings.preferGles;
    // The other kind is tried only when the preferred one fails, and the error text then comes
    // from the second attempt.
    if (!TryContext(first) && !TryContext(!first)) {
        error_ = std::string("cannot make an OpenGL 3.3 or GLES 3.0 context: ") + SDL_GetError();
        Log::Error("{}", error_);
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // True only when vsync was asked for and the driver accepted it, so HasVsync tells what is in
    // force and not what was requested.
    vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    SDL_SetWindowMinimumSize(window_, kMinSize.x, kMinSize.y);
    // Taken from the settings first, because RememberWindowedRect skips a window that opens full
    // screen; without these it would have no size of its own to go back to.
    windowedPosition_ = settings.position;
    windowedSize_ = settings.size;
    requestedPosition_ = settings.position;
    placementOffset_ = glm::ivec2(0);
    placementSettled_ = false;
    // Must be cleared before RememberWindowedRect, which does nothing while an earlier settling
    // time is still running.
    settlingUntil_ = 0;
    RememberWindowedRect();
    return true;
}

// Goes in reverse order of creation: context, window, then video. Each member is reset, so
// repeated calls do nothing more, and the error text is kept for the caller of a failed Open.
void SdlWindow::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

glm::ivec2 SdlWindow::DrawableSize() const {
    glm::ivec2 size{0};
    if (window_) SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 SdlWindow::WindowSize() const {
    glm::ivec2 size{0};
    if (window_) SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

bool SdlWindow::IsMinimised() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED);
}

bool SdlWindow::IsFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::ToggleFullscreen() {
    if (!window_) return;
    if (!IsFullscreen()) {
        // Must come before the switch, since the window's size in full screen is the display's.
        RememberWindowedRect();
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window_, 0);
    RestoreWindowedRect();
}

// Back to the window's own place and size. Without a window manager nothing else would set
// them (SDL would go on reporting the display's size); with one, its moves and resizes while
// it restores the window are not the player's, so they are not remembered for a while.
void SdlWindow::RestoreWindowedRect() {
    SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
    if (windowedPosition_)
        SDL_SetWindowPosition(window_, windowedPosition_->x, windowedPosition_->y);
    // For the next 500 ms RememberWindowedRect returns early, and NoteWindowEvent does not take a
    // move as the first placement.
    settlingUntil_ = SDL_GetTicks64() + kSettleMilliseconds;
}

std::vector<DisplayArea> SdlWindow::Displays() {
    std::vector<DisplayArea> areas;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(i, &r) != 0) continue;
        SDL_Rect usable = r;
        // Without a usable area from SDL, or with an empty one, the whole display counts as
        // usable.
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
            usable = r;
        areas.push_back({{r.x, r.y}, {r.w, r.h}, {usable.x, usable.y}, {usable.w, usable.h}});
    }
    return areas;
}

void SdlWindow::RememberWindowedRect() {
    const Uint32 flags = window_ ? SDL_GetWindowFlags(window_) : 0;
    // Full screen and maximised sizes are the display's; the window goes back to its own.
    if (!window_ || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
        return;
    if (Settling()) return;
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    // Built in place: g++ 12 at -O2 takes a copy of a local vector for a dangling pointer.
    windowedPosition_.emplace(x, y);
    SDL_GetWindowSize(window_, &windowedSize_.x, &windowedSize_.y);
}

bool SdlWindow::Settling() const {
    return SDL_GetTicks64() < settlingUntil_;
}

void SdlWindow::NoteWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_MOVED && !placementSettled_ && !IsFullscreen() &&
        !Settling()) {
        // Set even when the offset is then rejected or no position was requested, so that later
        // moves by the player are never taken for a frame offset.
        placementSettled_ = true;
        if (requestedPosition_) {
            // A window asked for at 100,100 and reported at 108,131 gives an offset of 8,31, which
            // is within 64 on both axes and is kept. With 70 on either axis the offset would stay
            // zero.
            const glm::ivec2 offset = glm::ivec2(event.data1, event.data2) - *requestedPosition_;
            if (std::abs(offset.x) <= kMaxFrameOffset && std::abs(offset.y) <= kMaxFrameOffset)
                placementOffset_ = offset;
        }
    }
    if (event.event == SDL_WINDOWEVENT_MOVED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
        event.event == SDL_WINDOWEVENT_RESTORED)
        RememberWindowedRect();
}

WindowPlacement SdlWindow::Placement() const {
    WindowPlacement placement;
    // SDL gives a negative index on failure, which becomes display 0.
    placement.display = window_ ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
    // With the offset of 8,31, a window now at 308,231 is stored as 300,200, so the same frame
    // shift brings it back to 308,231 next time.
    if (windowedPosition_) placement.position = *windowedPosition_ - placementOffset_;
    placement.size = windowedSize_;
    placement.fullscreen = IsFullscreen();
    return placement;
}

void SdlWindow::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace sc
