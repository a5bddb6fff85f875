#pragma once

#include <glm/vec2.hpp>

#include "engine/input/key.h"

union SDL_Event;

namespace sc {

class InputSystem;
class SdlWindow;

// Turns SDL's touch, mouse and keyboard events into the input system's queue, in drawable
// pixels with the origin at the bottom-left. Mouse events that SDL makes up from touches are
// dropped, so a tap is one press, not two. Typed text and editing keys also go to the focused
// input field.
class SdlInput {
  public:
    SdlInput(InputSystem& input, const SdlWindow& window) : input_(input), window_(window) {}

    // True when the event was input (and has been queued).
    bool Handle(const SDL_Event& event);
    // Asks SDL for text input (the on-screen keyboard on phones) while a field is focused.
    static void SyncTextInput();

    static Key KeyFromSdl(int keycode);

  private:
    static void SendEditingKey(int keycode);
    glm::vec2 FromWindowPoint(int x, int y) const;
    glm::vec2 FromTouch(float x, float y) const;

    InputSystem& input_;
    const SdlWindow& window_;
};

}  // namespace sc
