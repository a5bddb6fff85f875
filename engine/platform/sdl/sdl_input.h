#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/key.h"

union SDL_Event;

namespace sc {

class InputSystem;
class SdlWindow;

// Turns SDL's touch, mouse and keyboard events into the input system's queue, in drawable
// pixels with the origin at the bottom-left. Mouse events that SDL makes up from touches are
// dropped, so a tap is one press, not two.
class SdlInput {
  public:
    SdlInput(InputSystem& input, const SdlWindow& window) : input_(input), window_(window) {}

    // True when the event was input (and has been queued).
    bool Handle(const SDL_Event& event);
    // Text typed into the focused input field (UTF-8), for whoever edits text.
    std::function<void(const std::string&)> onTextInput;

    static Key KeyFromSdl(int keycode);

  private:
    glm::vec2 FromWindowPoint(int x, int y) const;
    glm::vec2 FromTouch(float x, float y) const;

    InputSystem& input_;
    const SdlWindow& window_;
};

}  // namespace sc
