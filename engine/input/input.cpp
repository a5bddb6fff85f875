/*
 * Forwards input queries to the InputSystem of whichever engine is current at the moment of the
 * call. No state is kept here, so the answers change when that system begins a new frame.
 */
#include "engine/input/input.h"

#include "engine/core/engine.h"
#include "engine/input/input_system.h"

namespace sc {

// Looked up afresh on each call, so a change of current engine takes effect at once.
InputSystem& Input::System() {
    return Engine::Current().GetSystem<InputSystem>();
}

bool Input::GetMouseButtonDown(int button) {
    return System().GetMouseButtonDown(button);
}
bool Input::GetMouseButton(int button) {
    return System().GetMouseButton(button);
}
bool Input::GetMouseButtonUp(int button) {
    return System().GetMouseButtonUp(button);
}
glm::vec2 Input::MousePosition() {
    return System().MousePosition();
}
bool Input::GetKeyDown(Key key) {
    return System().GetKeyDown(key);
}
bool Input::GetKey(Key key) {
    return System().GetKey(key);
}
bool Input::GetKeyUp(Key key) {
    return System().GetKeyUp(key);
}
bool Input::AnyKeyDown() {
    return System().AnyKeyDown();
}
int Input::TouchCount() {
    return System().TouchCount();
}
// The index is a place in the current touch list, not a finger id; it can shift between frames as
// ended touches drop out.
Touch Input::GetTouch(int index) {
    return System().GetTouch(index);
}
bool Input::DragStarted() {
    return System().DragStarted();
}
bool Input::IsDragging() {
    return System().IsDragging();
}
bool Input::DragEnded() {
    return System().DragEnded();
}
glm::vec2 Input::DragDelta() {
    return System().DragDelta();
}
bool Input::IsPointerOverUi() {
    return System().IsPointerOverUi();
}

}  // namespace sc
