#pragma once

#include <glm/vec2.hpp>

#include "engine/input/key.h"
#include "engine/input/touch.h"

namespace sc {

class InputSystem;

// What game code reads: the current engine's input state for this frame. Positions are screen
// pixels with the origin at the bottom-left. Whether the input came from a person, a script
// or a bot cannot be told from here.
namespace Input {
InputSystem& System();

bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
glm::vec2 MousePosition();
bool GetKeyDown(Key key);
bool GetKey(Key key);
bool GetKeyUp(Key key);
bool AnyKeyDown();
int TouchCount();
Touch GetTouch(int index);
bool DragStarted();
bool IsDragging();
bool DragEnded();
glm::vec2 DragDelta();
// Whether the pointer is over a UI element (answered by the UI toolkit; false without one).
bool IsPointerOverUi();
}  // namespace Input

}  // namespace sc
