#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/sdl/sdl_window.h"

namespace sc {
namespace {

// The window reports its windowed place and size for the next start, also while it is full
// screen, when its own size is the display's.
TEST(SdlWindowPlacement, TheWindowedRectIsKeptThroughFullScreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlWindow window;
    WindowSettings settings;
    settings.hidden = true;
    settings.position = glm::ivec2(40, 30);
    settings.size = {300, 500};
    if (!window.Open(settings)) GTEST_SKIP() << "no window here: " << window.Error();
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

}  // namespace
}  // namespace sc
