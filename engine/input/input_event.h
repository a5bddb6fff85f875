#pragma once

#include <glm/vec2.hpp>

#include "engine/input/key.h"

namespace sc {

// One change of the input devices, in screen pixels with the origin at the bottom-left.
// Mouse buttons: 0 primary, 1 secondary, 2 middle. A touch is known by its finger id; the
// first finger down also acts as mouse button 0, as a phone's single pointer.
struct InputEvent {
    enum class Type {
        PointerDown,
        PointerUp,
        PointerMove,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        KeyDown,
        KeyUp
    };

    Type type = Type::PointerMove;
    int id = 0;  // mouse button or finger id
    glm::vec2 position{0.0f};
    bool hasPosition = false;  // false: the event happens where the pointer already is
    Key key = Key::Unknown;

    static InputEvent Make(Type type, int id, glm::vec2 at, bool hasAt, Key k = Key::Unknown) {
        InputEvent e;
        e.type = type;
        e.id = id;
        e.position = at;
        e.hasPosition = hasAt;
        e.key = k;
        return e;
    }
    static InputEvent PointerDown(int button = 0) {
        return Make(Type::PointerDown, button, {}, false);
    }
    static InputEvent PointerDown(int button, glm::vec2 at) {
        return Make(Type::PointerDown, button, at, true);
    }
    static InputEvent PointerUp(int button = 0) { return Make(Type::PointerUp, button, {}, false); }
    static InputEvent PointerUp(int button, glm::vec2 at) {
        return Make(Type::PointerUp, button, at, true);
    }
    static InputEvent PointerMove(glm::vec2 to) { return Make(Type::PointerMove, 0, to, true); }
    static InputEvent TouchBegin(int finger, glm::vec2 at) {
        return Make(Type::TouchBegin, finger, at, true);
    }
    static InputEvent TouchMove(int finger, glm::vec2 to) {
        return Make(Type::TouchMove, finger, to, true);
    }
    static InputEvent TouchEnd(int finger, glm::vec2 at) {
        return Make(Type::TouchEnd, finger, at, true);
    }
    static InputEvent TouchCancel(int finger) { return Make(Type::TouchCancel, finger, {}, false); }
    static InputEvent KeyDown(Key k) { return Make(Type::KeyDown, 0, {}, false, k); }
    static InputEvent KeyUp(Key k) { return Make(Type::KeyUp, 0, {}, false, k); }
};

}  // namespace sc
