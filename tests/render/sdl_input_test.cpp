/*
 * Hands SDL events built by hand straight to SdlInput and checks what the InputSystem reports
 * after the next tick, without going through SDL's event queue. A real hidden window is needed
 * because pointer positions are turned into its drawable pixels, with y counted from the bottom.
 * Where no window can be opened, the tests are skipped.
 */
#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/platform/sdl/sdl_window.h"

namespace sc {
namespace {

class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads the driver's name when video starts, so this has to be set before the window
        // opens.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowSettings settings;
        settings.hidden = true;
        settings.size = {200, 400};
        if (!window.Open(settings)) GTEST_SKIP() << "no window here: " << window.Error();
        input = &engine.GetSystem<InputSystem>();
        feed = std::make_unique<SdlInput>(*input, window);
    }
    void TearDown() override {
        // This runs after a skipped SetUp too, when feed is still null, and resetting it then does
        // nothing.
        feed.reset();
        window.Close();
        SDL_Quit();
    }
    // The default device, 0, stands for a real mouse. SDL marks the mouse events it makes from
    // touches with SDL_TOUCH_MOUSEID.
    SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    Engine engine;
    SdlWindow window;
    InputSystem* input = nullptr;
    std::unique_ptr<SdlInput> feed;
};

TEST_F(SdlInputTest, MousePressesLandInDrawablePixelsFromTheBottomLeft) {
    ASSERT_EQ(window.DrawableSize(), glm::ivec2(200, 400));
    EXPECT_TRUE(feed->Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)));
    engine.Tick(0.016f);
    EXPECT_TRUE(input->GetMouseButtonDown(0));
    // SDL counts y from the top, so y = 20 in a window 400 high becomes 400 - 20 = 380.
    EXPECT_EQ(input->MousePosition(), glm::vec2(10.0f, 380.0f));
    feed->Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 20));
    engine.Tick(0.016f);
    EXPECT_TRUE(input->GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, MouseEventsMadeUpFromTouchesAreDropped) {
    feed->Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID));
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // Finger positions are shares of the window: 0.5 * 200 = 100 across and 0.25 * 400 = 100 down,
    // which is 300 from the bottom. The mouse event would have left the pointer at (10, 380).
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    feed->Handle(finger);
    engine.Tick(0.016f);
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).position, glm::vec2(100.0f, 300.0f));
    EXPECT_EQ(input->MousePosition(), glm::vec2(100.0f, 300.0f))
        << "the finger, not the made-up mouse event, moved the pointer";
}

TEST_F(SdlInputTest, KeysMapOntoTheGamesKeysAndRepeatsAreIgnored) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    feed->Handle(key);
    engine.Tick(0.016f);
    EXPECT_TRUE(input->GetKeyDown(Key::Space));
    // While a key stays down, SDL sends further key-down events with this flag set. They must not
    // count as new presses, yet the key remains held.
    key.key.repeat = 1;
    feed->Handle(key);
    engine.Tick(0.016f);
    EXPECT_FALSE(input->GetKeyDown(Key::Space));
    EXPECT_TRUE(input->GetKey(Key::Space));
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_q), Key::Q);
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_7), Key::Alpha7);
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_F11), Key::F11);
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_CAPSLOCK), Key::Unknown);
}

}  // namespace
}  // namespace sc
