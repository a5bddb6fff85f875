#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/sdl/sdl_window.h"

namespace sc {
namespace {

// A hidden 300x500 window asked for at (40, 30), drawn offscreen.
bool OpenAtFortyThirty(SdlWindow& window) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSettings settings;
    settings.hidden = true;
    settings.position = glm::ivec2(40, 30);
    settings.size = {300, 500};
    return window.Open(settings);
}

// The window reports its windowed place and size for the next start, also while it is full
// screen, when its own size is the display's.
TEST(SdlWindowPlacement, TheWindowedRectIsKeptThroughFullScreen) {
    SdlWindow window;
    if (!OpenAtFortyThirty(window)) GTEST_SKIP() << "no window here: " << window.Error();
    WindowPlacement placement = window.Placement();
    EXPECT_EQ(placement.position, glm::ivec2(40, 30));
    EXPECT_EQ(placement.size, glm::ivec2(300, 500));
    EXPECT_FALSE(placement.fullscreen);

    SDL_SetWindowSize(window.Handle(), 360, 640);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    window.NoteWindowEvent(e.window);
    EXPECT_EQ(window.Placement().size, glm::ivec2(360, 640));

    window.ToggleFullscreen();
    window.NoteWindowEvent(e.window);
    placement = window.Placement();
    EXPECT_TRUE(placement.fullscreen);
    EXPECT_EQ(placement.size, glm::ivec2(360, 640));
    EXPECT_EQ(placement.position, glm::ivec2(40, 30));
    window.Close();
    SDL_Quit();
}

SDL_WindowEvent Moved(int x, int y) {
    SDL_WindowEvent e{};
    e.type = SDL_WINDOWEVENT;
    e.event = SDL_WINDOWEVENT_MOVED;
    e.data1 = x;
    e.data2 = y;
    return e;
}

// Back from full screen the window has its own size again, and what the window manager does
// while it restores the window (a last resize to the display's size, a move) is not taken
// for the player's choice: the place and size kept are the window's from before.
TEST(SdlWindowPlacement, LeavingFullScreenRestoresTheWindowedRect) {
    SdlWindow window;
    if (!OpenAtFortyThirty(window)) GTEST_SKIP() << "no window here: " << window.Error();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    window.ToggleFullscreen();
    window.NoteWindowEvent(e.window);
    ASSERT_TRUE(window.IsFullscreen());
    window.ToggleFullscreen();
    EXPECT_FALSE(window.IsFullscreen());
    EXPECT_EQ(window.WindowSize(), glm::ivec2(300, 500));

    const std::vector<DisplayArea> displays = SdlWindow::Displays();
    ASSERT_FALSE(displays.empty());
    SDL_SetWindowSize(window.Handle(), displays[0].size.x, displays[0].size.y);
    window.NoteWindowEvent(e.window);
    SDL_SetWindowPosition(window.Handle(), 0, 0);
    window.NoteWindowEvent(Moved(0, 0));
    const WindowPlacement placement = window.Placement();
    EXPECT_FALSE(placement.fullscreen);
    EXPECT_EQ(placement.size, glm::ivec2(300, 500));
    EXPECT_EQ(placement.position, glm::ivec2(40, 30));
    window.Close();
    SDL_Quit();
}

// A window manager that puts the window a title bar lower than asked must not move it a title
// bar lower on every start: the place saved is the place that was asked for.
TEST(SdlWindowPlacement, TheWindowManagersFrameOffsetIsTakenBackOff) {
    struct Case {
        glm::ivec2 placedAt;  // where the manager put the window asked for at (40, 30)
        glm::ivec2 movedTo;   // where the player then dragged it
        glm::ivec2 saved;
    };
    for (const Case& c :
         {Case{{41, 50}, {41, 50}, {40, 30}}, Case{{41, 50}, {300, 400}, {299, 380}},
          Case{{500, 700}, {500, 700}, {500, 700}}}) {
        SdlWindow window;
        if (!OpenAtFortyThirty(window)) GTEST_SKIP() << "no window here: " << window.Error();
        for (glm::ivec2 at : {c.placedAt, c.movedTo}) {
            SDL_SetWindowPosition(window.Handle(), at.x, at.y);
            window.NoteWindowEvent(Moved(at.x, at.y));
        }
        EXPECT_EQ(window.Placement().position, c.saved)
            << "placed at " << c.placedAt.x << "," << c.placedAt.y;
        window.Close();
    }
    SDL_Quit();
}

}  // namespace
}  // namespace sc
