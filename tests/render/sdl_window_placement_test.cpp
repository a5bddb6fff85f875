#include <cstdlib>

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
