#pragma once

#include "engine/input/input.h"

namespace sc {

// The game's one button: the primary pointer (mouse button 0, the first touch) or Space.
class PlayButton {
  public:
    static bool PressedThisFrame() {
        return Input::GetMouseButtonDown(0) || Input::GetKeyDown(Key::Space);
    }
    static bool Held() { return Input::GetMouseButton(0) || Input::GetKey(Key::Space); }
    static bool ReleasedThisFrame() {
        return Input::GetMouseButtonUp(0) || Input::GetKeyUp(Key::Space);
    }
};

}  // namespace sc
